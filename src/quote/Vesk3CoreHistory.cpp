/*
 * Gives each history context its own runner and turns a failed start into a transport failure, so
 * that request still gets an event.
 */
#include "quote/Vesk3CoreHistory.h"

#include "quote/Vesk3ShortConnEngine_runHis.h"

namespace nuvela {

std::shared_ptr<Vesk3CoreHistory> Vesk3CoreHistory::newInstance() { return std::make_shared<Vesk3CoreHistory>(); }

void Vesk3CoreHistory::playContext(std::shared_ptr<Vesk3Context> context) {
    const auto runner = std::make_shared<Vesk3ShortConnEngine_runHis>(context);
    if (!runner->start()) deliverTransportFailure(context);
}

}  // namespace nuvela
