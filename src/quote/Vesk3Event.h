#pragma once
// A finished exchange or a frame pushed on the long connection, with the context that
// carries its request, client and engine.
#include <memory>

namespace nuvela {

class Vesk3Context;

class Vesk3Event {
public:
    Vesk3Event() = default;
    explicit Vesk3Event(std::shared_ptr<Vesk3Context> context) : _context(std::move(context)) {}
    virtual ~Vesk3Event() = default;

    std::shared_ptr<Vesk3Context> getContext() const { return _context; }
    void set_context(std::shared_ptr<Vesk3Context> context) { _context = std::move(context); }

private:
    std::shared_ptr<Vesk3Context> _context;
};

}  // namespace nuvela
