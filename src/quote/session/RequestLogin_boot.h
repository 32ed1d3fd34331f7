#pragma once
// One exchange with the boot server, which checks the account and lists the quote servers.
// Not framed like the quote messages: one block-structured packet each way, every integer
// little-endian, texts fixed-width and zero-filled (GB 18030).
//
// Request, 169 bytes: magic "NV", 0, total length 169; user block (id 1001, length 89):
// user, password, company, group (20 bytes each), one zero byte; client block (id 1005,
// length 13): 1, 3, today's yyyyMMdd cut to its low 16 bits; machine block (id 1006,
// length 59): the MAC digest in 51 bytes. Each block begins with u16 id, u16 0, u32 length.
//
// Answer: magic (must be "NV"), u16 ignored, u32 total length (> 0), u16 block id (1004),
// u16 ignored, u32 block length L (> 0, at most the boot block cap), then L - 8 bytes of
// GB 18030 text: an XML list of "server" elements (Host, Port, ServerType, RegCode) and a
// "userinfo" element (ServerInformation). A text containing "失败" is the server's refusal.
//
// It is never sent through an engine: the boot-mode logon drives it (BootLogon).
#include "quote/Vesk3Request.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace nuvela {

class RequestLogin_server;
class ServerInformation;

class RequestLogin_boot : public Vesk3Request {
public:
    static constexpr uint16_t kMagic = 'N' | ('V' << 8);  // 'N' goes first on the wire
    static constexpr int32_t kRequestLength = 169;
    static constexpr uint16_t kUserBlock = 1001;
    static constexpr uint16_t kConfigBlock = 1004;
    static constexpr uint16_t kClientBlock = 1005;
    static constexpr uint16_t kMachineBlock = 1006;
    static constexpr int kAccountFieldWidth = 20;
    static constexpr int kMacFieldWidth = 51;

    // How the answer turned out.
    enum class Answer {
        None,              // not read yet
        Parsed,            // a configuration text was parsed (possibly with an XML error)
        FailureText,       // the text contains "失败": nothing parsed
        Malformed,         // wrong magic, length or block id, no text, or text that is not GB 18030
        TransportFailure,  // the connection closed, broke or stalled, or the block is over the cap
    };

    // The request property that makes a logon skip the boot exchange: "this_is_not_boot".
    static const std::string& fieldNotBoot();

    RequestLogin_boot();

    // Writes the 169-byte request through the context's writer, with the account of the
    // context's client and today's date and the MAC digest of LoginEnvironment.
    void sendContext(const std::shared_ptr<Vesk3Context>& context) override;
    // Reads the answer through the context's reader and parses its text.
    void receiveContext(const std::shared_ptr<Vesk3Context>& context) override;

    Answer answer() const { return mAnswer; }
    const std::vector<std::shared_ptr<RequestLogin_server>>& _serverList() const { return mServerList; }
    std::shared_ptr<ServerInformation> userInfo() const { return mUserInfo; }

    // The first listed server whose ServerType has four characters with "1" as the second:
    // the only one a boot logon logs on to. Null when none qualifies.
    std::shared_ptr<RequestLogin_server> chooseQuoteServer() const;
    // True when the user info names an end date (yyyyMMdd above 0) earlier than `today`.
    bool hasAccountEnded(int32_t today) const;

private:
    Answer readAnswer(const std::shared_ptr<Vesk3Context>& context);
    void parseConfiguration(std::string text);

    Answer mAnswer = Answer::None;
    std::vector<std::shared_ptr<RequestLogin_server>> mServerList;
    std::shared_ptr<ServerInformation> mUserInfo;
};

}  // namespace nuvela
