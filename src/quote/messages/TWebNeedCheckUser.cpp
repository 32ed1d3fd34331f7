/*
 * Sends the account's group, user and password for checking and reads back a token and a result
 * code. An accepted answer turns its own context into the client's master context, which the
 * logout request looks up and clears.
 */
#include "quote/messages/TWebNeedCheckUser.h"

#include "platform/Log.h"
#include "quote/Vesk3Account.h"
#include "quote/Vesk3Client.h"
#include "quote/Vesk3Context.h"
#include "quote/wire/Vesk3Reader.h"
#include "quote/wire/Vesk3Writer.h"

namespace nuvela {

namespace {

// The texts take 59 bytes; with the 15 zero bytes written after them the body is 74.
constexpr int kGroupWidth = 21;
constexpr int kUserWidth = 21;
constexpr int kPasswordWidth = 17;

std::optional<std::string> field(const std::shared_ptr<Vesk3Account>& account,
                                 const std::string& (Vesk3Account::*getter)() const) {
    if (!account) return std::nullopt;
    return ((*account).*getter)();
}

}  // namespace

void TWebNeedCheckUser::sendContext(const std::shared_ptr<Vesk3Context>& context) {
    Vesk3Request::sendContext(context);
    const auto writer = context->getOutputStreamWriter();
    const auto client = context->getClient();
    const auto account = client ? client->getAccount() : nullptr;
    writer->writeString(field(account, &Vesk3Account::getGroup), kGroupWidth);
    writer->writeString(field(account, &Vesk3Account::getUser), kUserWidth);
    writer->writeString(field(account, &Vesk3Account::getPassword), kPasswordWidth);
    writer->writeByte(0);
    writer->writeDWord(0);
    writer->writeDWord(0);
    writer->writeDWord(0);
    writer->writeWord(0);
}

void TWebNeedCheckUser::receiveContext(const std::shared_ptr<Vesk3Context>& context) {
    Vesk3Request::receiveContext(context);
    const auto reader = context->getInputStreamReader();
    // The echoed texts and the byte after them are read only to reach the token, at offset 60 of
    // the body.
    reader->readStringCountBytes(kGroupWidth);
    reader->readStringCountBytes(kUserWidth);
    reader->readStringCountBytes(kPasswordWidth);
    reader->readByte();
    const auto token = static_cast<int32_t>(reader->readDWord());
    reader->readDWord();
    reader->readDWord();
    reader->readWord();
    const auto resCode = static_cast<int32_t>(reader->readByte());
    // One check after the last field covers all of them: a short answer keeps the earlier token
    // and result code, both -1 at first.
    if (reader->isEOF()) return;
    mToken = token;
    mResCode = resCode;
    if (resCode == kAccepted) {
        if (const auto client = context->getClient()) client->setMasterContext(context);
    }
}

}  // namespace nuvela
