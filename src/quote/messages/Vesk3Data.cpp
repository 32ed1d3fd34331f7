/*
 * Gives records empty read and write defaults, so a record overrides just the directions it uses.
 */
#include "quote/messages/Vesk3Data.h"

#include "quote/messages/Vesk3SharedData.h"

namespace nuvela {

void Vesk3Data::writeStream(Vesk3Writer& /*writer*/) {}
void Vesk3Data::readStream(Vesk3Reader& /*reader*/) {}

Vesk3SharedData& Vesk3Data::getInstance() { return Vesk3SharedData::getInstance(); }

}  // namespace nuvela
