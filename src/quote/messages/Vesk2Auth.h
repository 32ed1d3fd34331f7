#pragma once
// Five authorisation words of the second-generation requests; wire form 20 bytes, the
// five words as u32 in order.
#include "quote/messages/Vesk2Data.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace nuvela {

struct _tVesk2Auth {
    std::array<int32_t, 5> auth{};
    bool operator==(const _tVesk2Auth&) const = default;
};

class Vesk2Auth : public Vesk2Data {
public:
    static constexpr std::size_t kWireSize = 20;

    Vesk2Auth() = default;
    explicit Vesk2Auth(const _tVesk2Auth& auth) : mAuth(auth) {}

    const _tVesk2Auth& _auth() const { return mAuth; }
    void set_auth(const _tVesk2Auth& auth) { mAuth = auth; }

    void writeStream(Vesk3Writer& writer) override;

private:
    _tVesk2Auth mAuth;
};

}  // namespace nuvela
