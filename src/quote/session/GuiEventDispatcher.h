#pragma once
// The GUI-thread end of the connection front. Each quote event goes to the page on screen
// (asked of the view dispatch target at that moment) and to the windows open over the
// pages that asked for quote events (a modal order ticket), and to nobody else; each
// connection-state event goes to every registered listener. A listener registered while a
// connection is down is told so at once (the event of its loss), so that a window opened
// late never takes frozen prices for live ones. A connection that is up again after an
// outage is told to the view dispatch target too, so the page shown asks again for its
// history. Everything here runs on the GUI thread
// only, so pages need no locks of their own.
#include "quote/session/ConnectionState.h"

#include <map>
#include <memory>
#include <vector>

namespace nuvela {

class Vesk3Event;
class Vesk3EventListener;
class ViewDispatchTarget;

class GuiEventDispatcher {
public:
    // Not owned: the target outlives its registration (clear it with null first).
    void setTarget(ViewDispatchTarget* target);
    ViewDispatchTarget* target() const { return mTarget; }

    // Hands the event to the page on screen; dropped when it takes no quote events.
    void deliver(const std::shared_ptr<Vesk3Event>& event);
    void deliverState(const ConnectionStateEvent& event);

    // A window over the pages that takes every quote event while it is registered (not
    // owned; held once; removed before it goes). It picks out what is its own.
    void addQuoteWindow(Vesk3EventListener* window);
    void removeQuoteWindow(Vesk3EventListener* window);

    // The listeners of connection-state events (not owned; each held once).
    void addListener(ConnectionStateListener* listener);
    void removeListener(ConnectionStateListener* listener);
    void removeAllListener();
    const std::vector<ConnectionStateListener*>& listeners() const { return mListeners; }
    void setListeners(std::vector<ConnectionStateListener*> listeners);

    // A new client took the role (or none did): its connection's past is forgotten.
    void forgetState(ConnectionRole role);
    void forgetStates() { mDown.clear(); }

private:
    ViewDispatchTarget* mTarget = nullptr;
    std::vector<ConnectionStateListener*> mListeners;
    std::vector<Vesk3EventListener*> mQuoteWindows;
    // The connections that are down now, with the event of their loss.
    std::map<ConnectionRole, ConnectionStateEvent> mDown;
};

}  // namespace nuvela
