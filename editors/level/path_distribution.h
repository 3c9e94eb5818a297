// Spreading the objects that snap to an evenly distributing path along it, and dropping a path's
// record from the level. The objects are counted over the layers in order and each layer's controls
// in order (group members included); n of them stand at 0, L/n, 2L/n, ... from the start, where L is
// the whole course of a closed path and the course without its closing segment on an open one.
//
//   if (DistributeEvenly(layers, *pathEditorControl, nullptr)) ... refresh the transform frame
#pragma once

#include <cstdint>

namespace tarn {
class CPathEditor;
class CPathEditorControl;
}  // namespace tarn

namespace tarn::le {

class LayerList;
class Level;

/// The given path, or the control's selected one when null. True when objects were placed; false
/// for no path, a path without "even_distribution" or one without snapped objects.
bool DistributeEvenly(const LayerList& layers, const CPathEditorControl& paths, const CPathEditor* editor);
/// Every path of the control in turn.
void DistributeAllPaths(const LayerList& layers, const CPathEditorControl& paths);
/// Removes the level's first path record of that id; the controls that follow a path of that id
/// lose path and snapping but keep their path editor. False when no record has the id.
bool DeletePathRecord(Level& level, const LayerList& layers, std::int32_t id);

}  // namespace tarn::le
