#pragma once
// The GUI-thread end of the connection front. Each quote event goes to the page on screen
// (asked of the view dispatch target at that moment) and to nobody else; each
// connection-state event goes to every registered listener. A listener registered while a
// connection is down is told so at once (the event of its loss), so that a window opened
// late never takes frozen prices for live ones. Everything here runs on the GUI thread
// only, so pages need no locks of their own.
#include "quote/session/ConnectionState.h"

#include <map>
#include <memory>
#include <vector>

namespace nuvela {

class Vesk3Event;
class ViewDispatchTarget;

class GuiEventDispatcher {
public:
    // Not owned: the target outlives its registration (clear it with null first).
    void setTarget(ViewDispatchTarget* target);
    ViewDispatchTarget* target() const { return mTarget; }

    // Hands the event to the page on screen; dropped when it takes no quote events.
    void deliver(const std::shared_ptr<Vesk3Event>& event);
    void deliverState(const ConnectionStateEvent& event);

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
    // The connections that are down now, with the event of their loss.
    std::map<ConnectionRole, ConnectionStateEvent> mDown;
};

}  // namespace nuvela
