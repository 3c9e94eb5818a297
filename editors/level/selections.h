// Named selections of the level open in the level editor: a name and the controls it stood for,
// shown by a node under the object tree's folder "Selections". The level file keeps them as
// tarn::le::Selection records (a name and object ids); these are made from the records when the
// level is opened and written back into them by the commit.
//
//   Selections selections;
//   LoadSelections(level.GetContent().Selections, layers, tree, selections);
//   SaveSelection(tree, level, selections);  // "save_selection"
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <string>
#include <vector>

#include "editors/level/control.h"
#include "game/level_data/selection.h"

namespace tarn::le {

class CLayer;
class Level;
class LayerList;

class CSelection : public CLayerObject {
public:
    /// Not owned: the deletion of a control removes it from every selection (ForgetControls).
    using Controls = std::vector<CControl*>;

    /// A copy of the list; no name.
    CSelection(TreeNode* node, const Controls& controls);

    /// The selection's own name; the inherited one stays empty.
    void SetName(const std::wstring& name) override { m_SelectionName = name; }
    const std::wstring& GetName() const { return m_SelectionName; }

    /// Raises FlagSelected on every member's node and sets its selected flag; clears nothing.
    void Select() const;
    /// Every entry of the control; the others keep their order.
    void Remove(const CControl* control);
    /// The name and the members' names (their object ids), in order.
    void WriteRecord(Selection& record) const;
    const Controls& GetControls() const { return m_Controls; }

private:
    std::wstring m_SelectionName;
    Controls m_Controls;
};

using SelectionPtr = boost::intrusive_ptr<CSelection>;
using Selections = std::vector<SelectionPtr>;

/// prefix, a blank and the level's counter of that kind (which then advances): a new object's id.
std::wstring MakeObjectId(Level& level, const std::wstring& prefix, int kind);
/// The selection a TreeNodeSelection node shows; null for others.
CSelection* NodeSelection(const TreeNode* node);
/// The top-level folder "Selections" (TreeNodeSelections), or null.
TreeNode* SelectionsFolder(brio::gui::CTreeWidget& tree);

/// The controls of the tree's selected control nodes, in tree order, as a new last selection named
/// "selection  n" (counter UidSelection); null, the counter untouched, when no control is selected;
/// null, the counter advanced, without the folder.
CSelection* SaveSelection(brio::gui::CTreeWidget& tree, Level& level, Selections& selections);
/// One selection per record, in order, appended under the folder: each id stands for the first
/// control of that name (LayerList::FindControl); ids that match none are dropped and logged.
void LoadSelections(const std::vector<Selection>& records, const LayerList& layers,
                    brio::gui::CTreeWidget& tree, Selections& selections);
/// Appends one record per selection node of the folder, in tree order.
void WriteSelections(brio::gui::CTreeWidget& tree, std::vector<Selection>& records);
/// The selection leaves the list and its node the tree.
void RemoveSelection(brio::gui::CTreeWidget& tree, Selections& selections, CSelection& selection);
/// Every selection forgets the controls (a group's members with it), before they go away.
void ForgetControls(Selections& selections, const std::vector<const CControl*>& controls);
/// Every selection forgets the layer's controls (group members included), before it goes away.
void ForgetLayer(Selections& selections, const CLayer& layer);

}  // namespace tarn::le
