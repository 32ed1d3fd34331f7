/*
 * Fans each delivery out over a copy of the registered list and checks the live list before each
 * call, so a callee may unregister itself or another during the round. A connection's loss is
 * remembered by role until it is connected again or forgotten, and is replayed to listeners that
 * register in between. The methods here assert the GUI thread, which takes the place of a lock.
 */
#include "quote/session/GuiEventDispatcher.h"

#include "platform/MainThread.h"
#include "quote/Vesk3EventListener.h"
#include "quote/session/ViewDispatchTarget.h"

#include <algorithm>

namespace nuvela {

void GuiEventDispatcher::setTarget(ViewDispatchTarget* target) {
    assertGuiThread();
    mTarget = target;
}

void GuiEventDispatcher::deliver(const std::shared_ptr<Vesk3Event>& event) {
    assertGuiThread();
    if (mTarget != nullptr) {
        // The page is asked for per event, so a page change between two events redirects the
        // second one.
        if (Vesk3EventListener* view = mTarget->currentViewListener()) view->onEvent(event);
    }
    // A copy: a window may close (and leave the list) while it is told.
    const std::vector<Vesk3EventListener*> windows = mQuoteWindows;
    for (Vesk3EventListener* window : windows) {
        if (std::find(mQuoteWindows.begin(), mQuoteWindows.end(), window) != mQuoteWindows.end()) window->onEvent(event);
    }
}

void GuiEventDispatcher::addQuoteWindow(Vesk3EventListener* window) {
    assertGuiThread();
    if (window == nullptr || std::find(mQuoteWindows.begin(), mQuoteWindows.end(), window) != mQuoteWindows.end())
        return;
    mQuoteWindows.push_back(window);
}

void GuiEventDispatcher::removeQuoteWindow(Vesk3EventListener* window) {
    assertGuiThread();
    std::erase(mQuoteWindows, window);
}

void GuiEventDispatcher::deliverState(const ConnectionStateEvent& event) {
    assertGuiThread();
    // try_emplace keeps the first event of an outage: later Reconnecting events from failed logons
    // do not overwrite it. The map is updated before the round, so a listener added during it
    // learns the current state from addListener, although the copied list leaves it out.
    if (event.state == ConnectionState::Reconnecting) mDown.try_emplace(event.role, event);
    if (event.state == ConnectionState::Connected) mDown.erase(event.role);
    // A copy: a listener may add or remove listeners while it is told.
    const std::vector<ConnectionStateListener*> listeners = mListeners;
    for (ConnectionStateListener* listener : listeners) {
        if (std::find(mListeners.begin(), mListeners.end(), listener) != mListeners.end())
            listener->onConnectionState(event);
    }
    // The pages ask again for what the outage may have kept from them.
    if (event.state == ConnectionState::Connected && mTarget != nullptr)
        mTarget->quoteConnectionRestored(static_cast<int32_t>(event.role));
}

void GuiEventDispatcher::addListener(ConnectionStateListener* listener) {
    assertGuiThread();
    if (listener == nullptr || std::find(mListeners.begin(), mListeners.end(), listener) != mListeners.end()) return;
    mListeners.push_back(listener);
    // Replays stored losses to the newcomer alone; with both roles down it gets two events,
    // Futures first by map order.
    for (const auto& [role, lost] : mDown) listener->onConnectionState(lost);
}

void GuiEventDispatcher::forgetState(ConnectionRole role) {
    assertGuiThread();
    mDown.erase(role);
}

void GuiEventDispatcher::removeListener(ConnectionStateListener* listener) {
    assertGuiThread();
    std::erase(mListeners, listener);
}

void GuiEventDispatcher::removeAllListener() {
    assertGuiThread();
    mListeners.clear();
}

void GuiEventDispatcher::setListeners(std::vector<ConnectionStateListener*> listeners) {
    assertGuiThread();
    mListeners.clear();
    // Going through addListener drops nulls and duplicates, and tells each listener of the
    // connections now down, even one that was registered before.
    for (ConnectionStateListener* listener : listeners) addListener(listener);
}

}  // namespace nuvela
