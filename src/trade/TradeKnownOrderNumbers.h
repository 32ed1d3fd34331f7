#pragma once
// The broker's order numbers the terminal knows for one account, and from when, so that an
// order whose outcome is unknown (TradeUnknownOrder) is never taken for an order the
// terminal knew before it was sent. A number comes to be known in two ways:
//   - seen: in an order-list row or in an order push (its field 1, where brokers put the
//     order's number). It is known from that moment on: an order sent later is not it.
//   - owned: named by a broker's answer to one of our orders, or taken by an unknown order
//     from a list. It belongs to that order, so it is never any other order's.
// A number is known by its key (TradeOrderNumber): "0000001001" and " 1001" are "1001".
// Moments are marks: an order takes the mark when it is sent, and a number known before a
// mark was known then. A number taken wrongly (an answer's digits that were not its number,
// a push that put something else in field 1) only keeps an unknown order unknown a while
// longer, so that a new order still asks first: the safe way to be wrong. For the same
// reason, past the cap every number counts as known.
//
// Qt-free; one thread (the trade windows').
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace nuvela {

class TradeKnownOrderNumbers {
public:
    using Mark = uint64_t;

    static constexpr std::size_t kMaxNumbers = 100000;
    static constexpr std::size_t kMaxNumberLength = 64;

    // The moment now: numbers learned or owned from here on are not known at it.
    Mark mark() const { return mNext; }
    // A number seen in a list row or a push (an empty one is none).
    void learn(std::string_view number);
    // A number that belongs to one of our orders.
    void own(std::string_view number);
    // Every run of digits in a broker's answer to one of our orders: its number is among them.
    void ownAnswer(std::string_view answer);
    // Whether the number was known before the mark (an owned one always is).
    bool knownAt(std::string_view number, Mark mark) const;
    bool owned(std::string_view number) const;
    // Forgets every number not seen, owned or answered again since the mark (numbers of a
    // trading day that is over).
    void forgetBefore(Mark mark);
    // Another account: nothing of the former one is known.
    void clear();
    std::size_t size() const { return mNumbers.size(); }

private:
    struct Known {
        Mark since;      // first known
        Mark lastNoted;  // noted again last
        bool owned;
    };
    void note(std::string_view number, bool owned);
    const Known* find(std::string_view number) const;

    std::map<std::string, Known, std::less<>> mNumbers;
    Mark mNext = 1;
    // When a number was last left out past the cap: every number counts as known until the
    // numbers of then are forgotten.
    std::optional<Mark> mFullAt;
};

}  // namespace nuvela
