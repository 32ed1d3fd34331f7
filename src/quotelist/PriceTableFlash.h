#pragma once
// The short enlargement of cells that a push changed. Each cell keeps its own "until"
// time; one timer fires at the earliest of them and hands the cells whose time has come
// back to the table, which redraws them in the normal font. Nothing ever sleeps: the GUI
// thread goes on with the next event while cells are enlarged.
#include <QObject>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

namespace nuvela {

class PriceTableFlash : public QObject {
    Q_OBJECT
public:
    using Clock = std::chrono::steady_clock;
    struct Cell {
        int row = 0;
        int column = 0;
        bool operator==(const Cell&) const = default;
    };
    using Ended = std::function<void(const std::vector<Cell>&)>;

    static constexpr std::chrono::milliseconds kDuration{50};

    explicit PriceTableFlash(Ended ended, QObject* parent = nullptr);

    // The cell is enlarged from now for kDuration (again, when it still was).
    void flash(int row, int column);
    bool isFlashing(int row, int column) const { return mUntil.contains(keyOf(row, column)); }
    std::size_t flashingCount() const { return mUntil.size(); }
    // Ends every enlargement at once without telling anyone (the rows or columns changed).
    void clear();

private:
    static uint64_t keyOf(int row, int column) {
        return (static_cast<uint64_t>(static_cast<uint32_t>(row)) << 32) | static_cast<uint32_t>(column);
    }
    void expire();
    void schedule();

    Ended mEnded;
    QTimer mTimer;
    std::unordered_map<uint64_t, Clock::time_point> mUntil;
};

}  // namespace nuvela
