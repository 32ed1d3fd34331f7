/*
 * Filters the events of the whole application for as long as the object lives, and so confines
 * user input to one dialog. eventFilter lets an event pass when it is no user input or when
 * takesItsOwnInput accepts its receiver. What remains is swallowed, after a key press or release
 * has been copied to the input field.
 */
#include "quotelist/TypeAheadModality.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

namespace nuvela {

namespace {

// What a user does to a window; everything else (painting, timers, quotes) goes on.
bool isUserInput(QEvent::Type type) {
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: return true;
    default: return false;
    }
}

// A window over the dialog that has a say of its own: a popup menu, or a modal window.
bool standsOver(const QWindow& window) {
    return window.type() == Qt::Popup || window.modality() != Qt::NonModal;
}

}  // namespace

TypeAheadModality::TypeAheadModality(QWidget& dialog, QWidget& input) : mDialog(&dialog), mInput(&input) {
    QCoreApplication::instance()->installEventFilter(this);
}

TypeAheadModality::~TypeAheadModality() { QCoreApplication::instance()->removeEventFilter(this); }

bool TypeAheadModality::takesItsOwnInput(QObject* watched) const {
    // With the dialog gone the filter must block nothing, or the other windows would stay deaf
    // until this object is destroyed.
    if (!mDialog) return true;
    if (watched->isWindowType()) {
        const auto* window = static_cast<QWindow*>(watched);
        return window == mDialog->windowHandle() || standsOver(*window);
    }
    if (watched->isWidgetType()) {
        const QWidget* top = static_cast<QWidget*>(watched)->window();
        // A top-level widget may have no native window yet, and then windowHandle() is null, so
        // the widget's own type and modality are asked as well.
        return top == mDialog || (top->windowHandle() && standsOver(*top->windowHandle())) ||
               top->windowType() == Qt::Popup || top->windowModality() != Qt::NonModal;
    }
    // Actions and shortcuts belong to the windows the dialog stands over.
    return false;
}

bool TypeAheadModality::eventFilter(QObject* watched, QEvent* event) {
    if (!isUserInput(event->type()) || takesItsOwnInput(watched)) return QObject::eventFilter(watched, event);
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) && mInput) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The copy is delivered at once, which keeps the typing order. It meets this filter again
        // and passes when the input's top window is the dialog.
        QKeyEvent typed(key->type(), key->key(), key->modifiers(), key->nativeScanCode(), key->nativeVirtualKey(),
                        key->nativeModifiers(), key->text(), key->isAutoRepeat(), key->count());
        QCoreApplication::sendEvent(mInput, &typed);
    }
    return true;
}

}  // namespace nuvela
