#pragma once
// Where the simulator's servers can be reached on 127.0.0.1.
#include <string>

namespace nuvela {

struct SimPorts {
    int boot = 0;
    int futures = 0;
    int stock = 0;
    int news = 0;
    int http = 0;
    // "READY boot=7001 futures=7002 stock=7003 news=7004 http=8080"
    std::string readyLine() const;
};

}  // namespace nuvela
