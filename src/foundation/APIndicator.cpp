/*
 * Builds the indicator menu as a two-level tree from an XML file whose name comes from the strings
 * table. The walk delivers elements in file order, so each entry is attached to the group opened
 * last, and the lookup later searches that tree by index. load() has to run before a lookup can
 * find anything.
 */
#include "foundation/APIndicator.h"

#include "platform/Bundle.h"
#include "platform/Log.h"
#include "platform/StringsTable.h"
#include "platform/Xml.h"

#include <cstdlib>

namespace nuvela {

namespace {

// The integer at the start of the text (after blanks, with an optional sign), 0 when
// there is none: "12" 12, " 7x" 7, "x" 0.
int32_t leadingInteger(const std::optional<std::string>& text) {
    if (!text) return 0;
    const long long value = std::strtoll(text->c_str(), nullptr, 10);
    // Clamped instead of cut to 32 bits: "3000000000" gives 2147483647. Text beyond 64 bits ends
    // at the same limits, because strtoll itself saturates.
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(value);
}

}  // namespace

APIndicator& APIndicator::getInstance() {
    static APIndicator* menu = new APIndicator;
    return *menu;
}

APIndicator::APIndicator(int32_t index, std::string name, std::string key)
    : mIndex_(index), mName_(std::move(name)), mKey_(std::move(key)) {}

void APIndicator::load() {
    // Cleared before the file is looked up, so a missing file leaves an empty menu rather than the
    // previous one.
    array_.clear();
    const std::string resource = StringsTable::localized("klineIndicator");
    const std::optional<std::string> path = Bundle::pathForResource(resource, "xml");
    if (!path) {
        nlog("indicator menu %s.xml: not in the bundle", resource.c_str());
        return;
    }
    const XmlWalkResult result = walkXmlFile(*path, [this](const XmlElement& element, int) {
        if (element.name == "IndicatorList") {
            auto group = std::make_shared<APIndicator>();
            group->setMainName(element.attribute("mainName").value_or(""));
            array_.push_back(std::move(group));
        } else if (element.name == "item" && !array_.empty()) {  // an entry before any group is dropped
            array_.back()->mItems().push_back(std::make_shared<APIndicator>(
                leadingInteger(element.attribute("index")), element.attribute("name").value_or(""),
                element.attribute("key").value_or("")));
        }
    });
    if (!result.ok) nlog("indicator menu %s.xml: %s", resource.c_str(), result.error.c_str());
}

// An entry whose index attribute is missing or not numeric was stored with 0, so asking for 0 can
// return it. The shared pointer keeps a found entry alive across a later load().
std::shared_ptr<APIndicator> APIndicator::getKLineIndicatorByIndex(int32_t index) const {
    for (const auto& group : array_) {
        for (const auto& entry : group->mItems()) {
            if (entry->mIndex() == index) return entry;
        }
    }
    return nullptr;
}

std::string APIndicator::description() const {
    return "index = " + std::to_string(mIndex_) + " name = " + mName_ + "  key = " + mKey_;
}

}  // namespace nuvela
