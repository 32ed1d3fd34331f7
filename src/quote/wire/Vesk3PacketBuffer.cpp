/*
 * Creates the buffers already owned by a shared_ptr, so that a reader from getStreamReader can
 * keep its buffer alive.
 */
#include "quote/wire/Vesk3PacketBuffer.h"

namespace nuvela {

std::shared_ptr<Vesk3PacketBufferRx> Vesk3PacketBuffer::rxBuffer() {
    return std::make_shared<Vesk3PacketBufferRx>();
}

std::shared_ptr<Vesk3PacketBufferTx> Vesk3PacketBuffer::txBuffer() {
    return std::make_shared<Vesk3PacketBufferTx>();
}

}  // namespace nuvela
