/*
 * Writes one fixed-size request packet and turns the XML text of the answer into server and user
 * objects. receiveContext calls readAnswer, which checks the heads field by field before it passes
 * the text to parseConfiguration, and keeps the verdict in mAnswer. chooseQuoteServer and
 * hasAccountEnded work on what the parse stored, so before an answer is parsed they give null and
 * false. The order of the reads and writes is the wire format itself.
 */
#include "quote/session/RequestLogin_boot.h"

#include "platform/Log.h"
#include "platform/Timing.h"
#include "quote/Vesk3Account.h"
#include "quote/Vesk3Client.h"
#include "quote/Vesk3Context.h"
#include "quote/session/LoginEnvironment.h"
#include "quote/session/RequestLogin_server.h"
#include "quote/session/ServerInformation.h"
#include "quote/session/TextInteger.h"
#include "quote/wire/Vesk3Reader.h"
#include "quote/wire/Vesk3Writer.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>

namespace nuvela {

namespace {

constexpr int32_t kBlockHeadSize = 8;
// Each block length includes its 8-byte head: 8 + 4 * 20 + 1 = 89, 8 + 1 + 2 + 2 = 13 and 8 + 51 =
// 59. With the packet's own 8-byte head they add up to kRequestLength, 8 + 89 + 13 + 59 = 169, so
// a changed field width must be carried into both totals.
constexpr int32_t kUserBlockLength = 89;
constexpr int32_t kClientBlockLength = 13;
constexpr int32_t kMachineBlockLength = 59;

void writeBlockHead(Vesk3Writer& writer, uint16_t id, int32_t length) {
    writer.writeWord(id);
    writer.writeWord(0);
    writer.writeDWord(length);
}

bool nameIs(const char* name, std::string_view wanted) {
    const std::string_view given(name);
    // The four-iterator form also compares lengths, so "servers" does not match "server".
    return std::equal(given.begin(), given.end(), wanted.begin(), wanted.end(), [](char a, char b) {
        // The casts are needed because tolower is undefined for negative values, which a plain
        // char above 127 can be.
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

std::map<std::string, std::string> attributesOf(const pugi::xml_node& node) {
    std::map<std::string, std::string> attributes;
    // If an element repeats an attribute name, the later value wins.
    for (const pugi::xml_attribute& attribute : node.attributes()) attributes[attribute.name()] = attribute.value();
    return attributes;
}

// Calls the handler for each element in document order.
class ElementWalker : public pugi::xml_tree_walker {
public:
    explicit ElementWalker(std::function<void(const pugi::xml_node&)> handler) : handler_(std::move(handler)) {}
    bool for_each(pugi::xml_node& node) override {
        if (node.type() == pugi::node_element) handler_(node);
        // Returning false would end the whole traversal at this node.
        return true;
    }

private:
    std::function<void(const pugi::xml_node&)> handler_;
};

// The search resumes behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty.
void replaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

void logParseError(const pugi::xml_parse_result& result, const std::string& text) {
    const auto offset = static_cast<std::size_t>(std::max<std::ptrdiff_t>(result.offset, 0));
    const std::string_view before = std::string_view(text).substr(0, std::min(offset, text.size()));
    const auto lastBreak = before.rfind('\n');
    const auto line = 1 + std::count(before.begin(), before.end(), '\n');
    const auto column = 1 + (lastBreak == std::string_view::npos ? before.size() : before.size() - lastBreak - 1);
    nlog("%s", result.description());
    nlog("line:%d, col:%d", static_cast<int>(line), static_cast<int>(column));
}

}  // namespace

const std::string& RequestLogin_boot::fieldNotBoot() {
    static const std::string key = "this_is_not_boot";
    return key;
}

RequestLogin_boot::RequestLogin_boot() { mServerList.reserve(5); }

void RequestLogin_boot::sendContext(const std::shared_ptr<Vesk3Context>& context) {
    const auto client = context->getClient();
    const auto account = client ? client->getAccount() : nullptr;
    const Vesk3Account none;
    // With no client or no account the fields come from a default-made account, so the packet
    // keeps its size and layout.
    const Vesk3Account& a = account ? *account : none;
    Vesk3Writer& writer = *context->getOutputStreamWriter();

    writer.writeWord(kMagic);
    writer.writeWord(0);
    writer.writeDWord(kRequestLength);

    writeBlockHead(writer, kUserBlock, kUserBlockLength);
    writer.writeString(a.getUser(), kAccountFieldWidth);
    writer.writeString(a.getPassword(), kAccountFieldWidth);
    writer.writeString(a.getCompany(), kAccountFieldWidth);
    writer.writeString(a.getGroup(), kAccountFieldWidth);
    writer.writeByte(0);

    writeBlockHead(writer, kClientBlock, kClientBlockLength);
    writer.writeByte(1);
    writer.writeWord(3);
    // An eight-digit date needs more than 16 bits, so what goes out is the date modulo 65536.
    writer.writeWord(LoginEnvironment::today() & 0xFFFF);

    writeBlockHead(writer, kMachineBlock, kMachineBlockLength);
    writer.writeString(LoginEnvironment::macDigest(), kMacFieldWidth);
}

void RequestLogin_boot::receiveContext(const std::shared_ptr<Vesk3Context>& context) {
    mAnswer = readAnswer(context);
}

RequestLogin_boot::Answer RequestLogin_boot::readAnswer(const std::shared_ptr<Vesk3Context>& context) {
    Vesk3Reader& reader = *context->getInputStreamReader();
    const uint32_t magic = reader.readWord();
    // The value is ignored, but it must be read to bring the reader to the total length.
    reader.readWord();
    // A length of 0x80000000 or more turns negative in this cast and is then refused by the test
    // for values not above zero.
    const auto totalLength = static_cast<int32_t>(reader.readDWord());
    const uint32_t blockId = reader.readWord();
    reader.readWord();
    const auto blockLength = static_cast<int32_t>(reader.readDWord());
    // Tested before the fields are judged, so a head that was cut off counts as a transport
    // failure and not as a malformed answer.
    if (reader.isEOF()) return Answer::TransportFailure;
    if (magic != kMagic || totalLength <= 0 || blockId != kConfigBlock || blockLength <= 0) return Answer::Malformed;
    // The block length counts its own head: 108 means 100 bytes of text, and 8 means none.
    if (blockLength <= kBlockHeadSize) return Answer::Malformed;  // no text
    // Over the cap the block is not read at all: the caller ends the connection.
    if (static_cast<std::size_t>(blockLength) > Timing::current().caps.bootBlock) return Answer::TransportFailure;

    std::optional<std::string> text = reader.readStringCountBytes(blockLength - kBlockHeadSize);
    // Comes before the text check for the same reason: a text that stopped halfway is a connection
    // problem.
    if (reader.isEOF()) return Answer::TransportFailure;
    if (!text || text->empty()) return Answer::Malformed;
    // Checked before parsing, so a refusal adds no servers and no user info.
    if (text->find("失败") != std::string::npos) return Answer::FailureText;
    parseConfiguration(std::move(*text));
    return Answer::Parsed;
}

void RequestLogin_boot::parseConfiguration(std::string text) {
    // The text is UTF-8 by now; its declaration must not make the parser think otherwise.
    replaceAll(text, "GB2312", "utf-8");
    pugi::xml_document document;
    // load_buffer parses its own copy, so the text stays unchanged for logParseError, which needs
    // it to find the line and column.
    const pugi::xml_parse_result result = document.load_buffer(text.data(), text.size(), pugi::parse_default,
                                                               pugi::encoding_utf8);
    // On an error pugixml keeps what it read before it, as an event parser would have.
    ElementWalker walker([this](const pugi::xml_node& node) {
        // Servers are appended in document order, which chooseQuoteServer depends on. Of several
        // userinfo elements the last one is kept.
        if (nameIs(node.name(), "server")) {
            auto server = std::make_shared<RequestLogin_server>();
            server->setAttributes(attributesOf(node));
            mServerList.push_back(std::move(server));
        } else if (nameIs(node.name(), "userinfo")) {
            auto info = std::make_shared<ServerInformation>();
            info->setAttributes(attributesOf(node));
            mUserInfo = std::move(info);
        }
    });
    document.traverse(walker);
    if (!result) logParseError(result, text);
}

std::shared_ptr<RequestLogin_server> RequestLogin_boot::chooseQuoteServer() const {
    for (const auto& server : mServerList) {
        const std::string& type = server->_serverType();
        // The size test goes first and makes the index valid. "0100" qualifies; "1000" and "010"
        // do not.
        if (type.size() == 4 && type[1] == '1') return server;
    }
    return nullptr;
}

bool RequestLogin_boot::hasAccountEnded(int32_t today) const {
    // Without user info the end is 0, which counts as no end date. The end day itself is still
    // allowed, since only a later day gives true; yyyyMMdd numbers compare in calendar order.
    const int64_t end = mUserInfo ? textIntegerValue(mUserInfo->operEndTime().value_or(std::string())) : 0;
    return end > 0 && today > end;
}

}  // namespace nuvela
