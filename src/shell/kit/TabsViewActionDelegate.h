#pragma once
// Told when the user clicks a tab of a TabsView.
namespace nuvela {

class TabsViewActionDelegate {
public:
    virtual ~TabsViewActionDelegate() = default;
    virtual void tabsViewActionPerformed(int selected) = 0;
};

}  // namespace nuvela
