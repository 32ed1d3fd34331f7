/*
 * Builds title-bar items through two factories, each leaving the other's field empty, so an empty
 * title marks an image item and an empty image name a text item.
 */
#include "shell/ToolBarItem.h"

#include "platform/StringsTable.h"

#include <utility>

namespace nuvela {

ToolBarItem::ToolBarItem(QString tooltip, QString title, QString imageName, Action action, int32_t tag)
    : mTooltip(std::move(tooltip)), mTitle(std::move(title)), mImageName(std::move(imageName)), mAction(action),
      mTag(tag) {}

// If the strings table gave "_en" for "language", "news" would become "news_en", while "up" comes
// back unchanged.
QString ToolBarItem::imageNameForLanguage(const QString& imageName) {
    if (imageName == QLatin1String("up") || imageName == QLatin1String("down")) return imageName;
    return imageName + QString::fromStdString(StringsTable::localized("language"));
}

ToolBarItem ToolBarItem::newItemWithImage(const QString& imageName, Action action, int32_t tag,
                                          const QString& tooltip) {
    return ToolBarItem(tooltip, QString(), imageNameForLanguage(imageName), action, tag);
}

ToolBarItem ToolBarItem::newItemWithTitle(const QString& title, Action action, int32_t tag, const QString& tooltip) {
    return ToolBarItem(tooltip, title, QString(), action, tag);
}

}  // namespace nuvela
