#include "sim/SimPorts.h"

namespace nuvela {

std::string SimPorts::readyLine() const {
    return "READY boot=" + std::to_string(boot) + " futures=" + std::to_string(futures) +
           " stock=" + std::to_string(stock) + " news=" + std::to_string(news) + " http=" + std::to_string(http);
}

}  // namespace nuvela
