#pragma once
// One exchange: the request, the client that sends it, the engine that runs it and
// delivers its event, the field reader over the received frame, the writer into the send
// buffer, and the socket connection the engine opened for it.
//
// Fields are set by the worker that runs the exchange and read by listeners and by
// close() from other threads, so every access takes the context's own lock.
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace nuvela {

class Vesk3Client;
class Vesk3Engine;
class Vesk3Reader;
class Vesk3Request;
class Vesk3SocketConnection;
class Vesk3Writer;

class Vesk3Context {
public:
    Vesk3Context() = default;
    Vesk3Context(const Vesk3Context&) = delete;
    Vesk3Context& operator=(const Vesk3Context&) = delete;

    std::shared_ptr<Vesk3Client> getClient() const;
    std::shared_ptr<Vesk3Engine> getEngine() const;
    std::shared_ptr<Vesk3Request> getRequest() const;
    // The reader over the received frame. Before a frame was read (a client without a
    // host, an exchange that failed) this is a reader over no data: every field reads
    // as zero and its end flag turns true, so parsers need no special case.
    std::shared_ptr<Vesk3Reader> getInputStreamReader();
    // The writer into the send buffer; before one is set, a writer that discards.
    std::shared_ptr<Vesk3Writer> getOutputStreamWriter();
    std::shared_ptr<Vesk3SocketConnection> getConnection() const;
    bool hasReader() const;  // a frame was read for this exchange

    void set_request(std::shared_ptr<Vesk3Request> request);
    void set_client(std::shared_ptr<Vesk3Client> client);
    void set_engine(std::shared_ptr<Vesk3Engine> engine);
    void set_reader(std::shared_ptr<Vesk3Reader> reader);
    void set_writer(std::shared_ptr<Vesk3Writer> writer);
    void set_connection(std::shared_ptr<Vesk3SocketConnection> connection);

    // Reply text of a trade exchange.
    void setContext(std::optional<std::string> text);
    std::optional<std::string> context() const;

    // The trade state in force when a trade request was sent (broker type, which also
    // picks a back end's variant, and trade user): the exchange reads these, never the
    // live state, so a trade login meanwhile cannot change them under it.
    void setTradeState(std::string clientType, std::string tradeUser);
    std::string tradeClientType() const;
    std::string tradeUser() const;
    // A trade exchange that the transport could not carry (nothing sent, refused, broken,
    // stalled past its deadline, over a cap): its reply text is the failure text.
    void setTransportFailed(bool failed);
    bool isTransportFailed() const;
    // The fields of one trade-return record, in wire order.
    void setArray(std::vector<std::string> fields);
    std::vector<std::string> array() const;

private:
    mutable std::mutex mMutex;
    std::shared_ptr<Vesk3Request> _request;
    std::shared_ptr<Vesk3Client> _client;
    std::shared_ptr<Vesk3Engine> _engine;
    std::shared_ptr<Vesk3Reader> _reader;
    std::shared_ptr<Vesk3Writer> _writer;
    std::shared_ptr<Vesk3SocketConnection> _connection;
    std::optional<std::string> mContext;
    std::string mTradeClientType;
    std::string mTradeUser;
    bool mTransportFailed = false;
    std::vector<std::string> mArray;
};

}  // namespace nuvela
