/*
 * Names the engine in a request property at construction, so derived requests inherit the choice.
 */
#include "quote/messages/Vesk2Request.h"

#include "quote/Vesk3EngineManager.h"
#include "quote/Vesk3Keys.h"

namespace nuvela {

Vesk2Request::Vesk2Request() { setPropertyValue(Vesk3EngineManager::short_conn_2(), Vesk3Keys::engine()); }

}  // namespace nuvela
