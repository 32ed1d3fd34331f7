#pragma once
// The contract between the scripted fake broker servers and whatever answers for them
// (a test's lambda or a stateful broker desk): one decoded request in, one answer out.

#include <functional>
#include <string>

namespace nuvela {
enum class BrokerTransport { Http, Tcp };
struct BrokerExchange {
    BrokerTransport transport = BrokerTransport::Http;
    std::string path;   // "/Go" or "/mey/GoServlet" over HTTP; empty over TCP
    std::string param;  // the Param text as UTF-8: percent-decoded (HTTP) or GB 18030-decoded and descrambled (TCP)
};
struct BrokerAnswer {
    std::string text;        // the reply as UTF-8 (the server encodes it: UTF-8 over HTTP, GB 18030 over TCP)
    bool statement = false;  // a statement reply: framed as the transport frames a statement (HTTP: 3 leading bytes and 1 trailing byte around the text; TCP: 4-byte little-endian length prefix)
};
using BrokerHandler = std::function<BrokerAnswer(const BrokerExchange&)>;
}
