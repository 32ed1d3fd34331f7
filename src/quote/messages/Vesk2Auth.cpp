/*
 * Writes the authorisation words in array order as 20 bytes, without a count.
 */
#include "quote/messages/Vesk2Auth.h"

#include "quote/wire/Vesk3Writer.h"

namespace nuvela {

void Vesk2Auth::writeStream(Vesk3Writer& writer) {
    for (const int32_t word : mAuth.auth) writer.writeDWord(word);
}

}  // namespace nuvela
