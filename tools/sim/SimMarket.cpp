#include "sim/SimMarket.h"

#include "sim/QuoteDiff.h"

#include <algorithm>

namespace nuvela {

SimMarket::SimMarket(const std::vector<ProductDefinition>& definitions, const SeededHash& hash, int64_t startMs) {
    models_.reserve(definitions.size());
    feeds_.reserve(definitions.size());
    for (const auto& definition : definitions) {
        if (byCode_.count(definition.codeIndex) != 0) continue;  // the first of a code index wins
        byCode_[definition.codeIndex] = models_.size();
        models_.push_back(std::make_unique<ProductModel>(definition, hash));
        feeds_.emplace_back(*models_.back());
    }
    nowMs_ = startMs;
    for (auto& feed : feeds_) feed.advanceTo(startMs);
    published_.store(startMs);
}

SimMarket::Step SimMarket::advanceTo(int64_t nowMs) {
    Step step;
    nowMs_ = std::max(nowMs_, nowMs);
    step.nowMs = nowMs_;
    std::map<int64_t, std::size_t> pushByTime;
    for (auto& feed : feeds_) {
        const _tCurrentHQ before = feed.quote();
        const bool newDay = feed.advanceTo(nowMs_);
        const _tCurrentHQ& after = feed.quote();
        if (newDay) {
            step.newDay.push_back(static_cast<int32_t>(after.CodeIndex));
            step.changed.push_back(after);
            continue;
        }
        auto changes = QuoteDiff::changes(before, after);
        if (changes.empty()) continue;
        step.changed.push_back(after);
        const auto found = pushByTime.find(after.UpdateTime);
        if (found == pushByTime.end()) {
            pushByTime[after.UpdateTime] = step.pushes.size();
            step.pushes.push_back({after.UpdateTime, std::move(changes)});
        } else {
            auto& list = step.pushes[found->second].changes;
            list.insert(list.end(), changes.begin(), changes.end());
        }
    }
    return step;
}

std::vector<_tCurrentHQ> SimMarket::quotes() const {
    std::vector<_tCurrentHQ> list;
    list.reserve(feeds_.size());
    for (const auto& feed : feeds_) list.push_back(feed.quote());
    return list;
}

const ProductModel* SimMarket::model(int32_t codeIndex) const {
    const auto found = byCode_.find(codeIndex);
    return found == byCode_.end() ? nullptr : models_[found->second].get();
}

}  // namespace nuvela
