// Keeps a quest's progress in its models: an object's run-time state (transform, switches, which of its children are
// still there) is pushed into the object's model and the models below it, which the quest then saves into the player
// profile, so that the scene loads again as the player left it. Children and transforms that a script adds at run time
// are marked so that a push leaves them out: a close-up's closed placement and the quest's layers never reach a file.
#pragma once

#include "zun/scene/Object.h"

namespace kits {

// The object and its subtree are left out of every push into its parent's model.
void MarkUnsaved(zun::Object& object);
bool IsUnsaved(const zun::Object& object);
// The object's transform (position, scale, rotation, alpha) is left out of pushes; its switches and children are not.
void MarkTransformUnsaved(zun::Object& object);
// Whether the object's model gives it a transform of its own.
bool HasOwnTransform(const zun::Object& object);

// Writes the state of the object and of every child made from a model into those models. A child that is no longer
// attached disappears from its parent's model. Objects made by code have no model and are skipped.
void PushState(zun::Object& object);

// The names below `root` that lead to `object`, joined by "->" (as GetChild reads them); "" when it is not below.
std::string GetRelativeName(const zun::Object& object, const zun::Object& root);
// The names from the top of the tree down to the object, joined by "->".
std::string GetFullName(const zun::Object& object);

}  // namespace kits
