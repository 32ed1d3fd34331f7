#pragma once
// The model of one title-bar button: an image button (image name with the language
// suffix already applied) or a text button, its tool tip, action and tag.
#include <QString>

#include <cstdint>

namespace nuvela {

class APButton;
class MainView;

class ToolBarItem {
public:
    using Action = void (MainView::*)(APButton*);
    static constexpr int32_t kSeparatorTag = -1;

    // An image item: the stored image name is `imageName` followed by the strings table's
    // "language", except "up" and "down", which have one image for every language.
    static ToolBarItem newItemWithImage(const QString& imageName, Action action, int32_t tag, const QString& tooltip);
    static ToolBarItem newItemWithTitle(const QString& title, Action action, int32_t tag, const QString& tooltip);
    static QString imageNameForLanguage(const QString& imageName);

    const QString& tooltip() const { return mTooltip; }
    const QString& title() const { return mTitle; }        // empty for an image button
    const QString& imageName() const { return mImageName; }  // empty for a text button
    Action action() const { return mAction; }                // null for a separator
    int32_t tag() const { return mTag; }

private:
    ToolBarItem(QString tooltip, QString title, QString imageName, Action action, int32_t tag);

    QString mTooltip;
    QString mTitle;
    QString mImageName;
    Action mAction = nullptr;
    int32_t mTag = 0;
};

}  // namespace nuvela
