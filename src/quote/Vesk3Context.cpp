/*
 * Guards the state of one exchange with a single mutex; getters return copies or shared_ptrs, so
 * what a caller keeps does not depend on the lock. Each call is atomic by itself, not together
 * with the next, so a setter can run between two getters. The mutex is not recursive, so a method
 * must not call another one here while holding it.
 */
#include "quote/Vesk3Context.h"

#include "quote/Vesk3Client.h"
#include "quote/Vesk3Engine.h"
#include "quote/Vesk3Request.h"
#include "quote/Vesk3SocketConnection.h"
#include "quote/wire/Vesk3Reader.h"
#include "quote/wire/Vesk3StreamBuffer.h"
#include "quote/wire/Vesk3Writer.h"

namespace nuvela {

// The returned pointer shares ownership, so the client stays alive for the caller even if
// set_client replaces it right away.
std::shared_ptr<Vesk3Client> Vesk3Context::getClient() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return _client;
}

std::shared_ptr<Vesk3Engine> Vesk3Context::getEngine() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return _engine;
}

std::shared_ptr<Vesk3Request> Vesk3Context::getRequest() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return _request;
}

// The substitute reader is not stored, so hasReader stays false and a reader set later is returned
// from the next call on.
std::shared_ptr<Vesk3Reader> Vesk3Context::getInputStreamReader() {
    std::lock_guard<std::mutex> lock(mMutex);
    if (_reader) return _reader;
    // A fresh reader per call: each parser that finds no frame starts at a clean "no data".
    return std::make_shared<Vesk3Reader>(Vesk3StreamBuffer::inputBufferWithData({}));
}

std::shared_ptr<Vesk3Writer> Vesk3Context::getOutputStreamWriter() {
    std::lock_guard<std::mutex> lock(mMutex);
    if (_writer) return _writer;
    // This writer is not kept either: each call without a set writer builds another one over a
    // buffer of capacity 0.
    return std::make_shared<Vesk3Writer>(Vesk3StreamBuffer::outputBufferWithCap(0));
}

// Unlike the reader and writer, the connection has no substitute: the result is null until one is
// set.
std::shared_ptr<Vesk3SocketConnection> Vesk3Context::getConnection() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return _connection;
}

// Tests the field itself, because getInputStreamReader returns a reader even when none was set.
bool Vesk3Context::hasReader() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return _reader != nullptr;
}

void Vesk3Context::set_request(std::shared_ptr<Vesk3Request> request) {
    std::lock_guard<std::mutex> lock(mMutex);
    _request = std::move(request);
}

void Vesk3Context::set_client(std::shared_ptr<Vesk3Client> client) {
    std::lock_guard<std::mutex> lock(mMutex);
    _client = std::move(client);
}

void Vesk3Context::set_engine(std::shared_ptr<Vesk3Engine> engine) {
    std::lock_guard<std::mutex> lock(mMutex);
    _engine = std::move(engine);
}

void Vesk3Context::set_reader(std::shared_ptr<Vesk3Reader> reader) {
    std::lock_guard<std::mutex> lock(mMutex);
    _reader = std::move(reader);
}

void Vesk3Context::set_writer(std::shared_ptr<Vesk3Writer> writer) {
    std::lock_guard<std::mutex> lock(mMutex);
    _writer = std::move(writer);
}

void Vesk3Context::set_connection(std::shared_ptr<Vesk3SocketConnection> connection) {
    std::lock_guard<std::mutex> lock(mMutex);
    _connection = std::move(connection);
}

void Vesk3Context::setContext(std::optional<std::string> text) {
    std::lock_guard<std::mutex> lock(mMutex);
    mContext = std::move(text);
}

// An unset optional means no reply text was stored, which is distinct from a stored empty text.
std::optional<std::string> Vesk3Context::context() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mContext;
}

// Both values change under one lock hold, so no reader gets in between the two assignments.
void Vesk3Context::setTradeState(std::string clientType, std::string tradeUser) {
    std::lock_guard<std::mutex> lock(mMutex);
    mTradeClientType = std::move(clientType);
    mTradeUser = std::move(tradeUser);
}

std::string Vesk3Context::tradeClientType() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mTradeClientType;
}

std::string Vesk3Context::tradeUser() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mTradeUser;
}

// Sets the flag alone; the reply text is stored separately through setContext.
void Vesk3Context::setTransportFailed(bool failed) {
    std::lock_guard<std::mutex> lock(mMutex);
    mTransportFailed = failed;
}

bool Vesk3Context::isTransportFailed() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mTransportFailed;
}

void Vesk3Context::setArray(std::vector<std::string> fields) {
    std::lock_guard<std::mutex> lock(mMutex);
    mArray = std::move(fields);
}

// Copies the whole vector, so a loop over the fields should call this once and keep the result.
std::vector<std::string> Vesk3Context::array() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mArray;
}

}  // namespace nuvela
