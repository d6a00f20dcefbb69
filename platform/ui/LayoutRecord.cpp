/*
 * Turns the tree under a layout root into a flat run of bytes and tells whether those bytes match
 * the previous reading. Read clears next_, lets Visit fill it depth first, compares it with last_
 * and swaps the two. Visit looks things up in last_ while it writes next_, so last_ must stay
 * whole until the walk ends. The swap also lets both readings keep their buffers for later calls.
 */
#include "platform/ui/LayoutRecord.h"

#include <utility>

#include "platform/engine/GameObject.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"

namespace platform {

bool LayoutRecord::Read(RectTransform* root) {
    next_.nodes.clear();
    next_.parts.clear();
    next_.bytes.Clear();
    if (root) Visit(root->gameObject);
    // read_ makes the first call return false even for a null root, whose reading is empty; a
    // second null call in a row returns true.
    const bool same = read_ && next_.bytes == last_.bytes;
    std::swap(next_, last_);
    read_ = true;
    return same;
}

void LayoutRecord::Visit(GameObject* object) {
    const size_t index = next_.nodes.size();
    // firstPart is taken before this object's parts are added, and children are visited after
    // them, so its parts lie together from firstPart on.
    Node node{object->GetInstanceID(), next_.parts.size(), object->Behaviours().size()};
    next_.nodes.push_back(node);
    // The same object with the same parts as at this place last time: what each part is, is
    // known without asking again.
    const Node* before = index < last_.nodes.size() && last_.nodes[index].id == node.id &&
                                 last_.nodes[index].partCount == node.partCount
                             ? &last_.nodes[index]
                             : nullptr;
    LayoutBytes& bytes = next_.bytes;
    bytes.Add(node.id);
    RectTransform* rect = nullptr;
    const auto& behaviours = object->Behaviours();
    for (size_t i = 0; i < behaviours.size(); ++i) {
        Behaviour* b = behaviours[i].get();
        Part part;
        if (before && last_.parts[before->firstPart + i].id == b->GetInstanceID()) {
            part = last_.parts[before->firstPart + i];
        } else {
            part.id = b->GetInstanceID();
            part.behaviour = b;
            part.rect = dynamic_cast<RectTransform*>(b);
            part.element = dynamic_cast<const ILayoutElement*>(b);
            part.controller = dynamic_cast<const ILayoutController*>(b);
        }
        // Dead and disabled parts are recorded as well, which keeps firstPart + i in step with the
        // object's behaviours at the next reading.
        next_.parts.push_back(part);
        const bool alive = b->IsAlive(), enabled = b->Enabled();
        bytes.Add(part.id);
        bytes.Add(alive);
        bytes.Add(enabled);
        if (!alive) continue;
        // The layout places by the first rectangle, enabled or not.
        if (part.rect && !rect) rect = part.rect;
        if (!enabled) continue;
        if (part.element)
            part.element->AddLayoutInputs(bytes);
        else if (part.controller)
            part.controller->AddLayoutInputs(bytes);
    }
    if (!rect) return;  // the layout goes no further down
    bytes.Add(rect->anchorMin);
    bytes.Add(rect->anchorMax);
    bytes.Add(rect->pivot);
    bytes.Add(rect->anchoredPosition);
    bytes.Add(rect->sizeDelta);
    const Transform& t = object->transform;
    bytes.Add(t.ChildCount());
    for (int i = 0; i < t.ChildCount(); ++i) {
        GameObject* child = t.GetChild(i)->gameObject;
        const bool shown = child->IsAlive() && child->ActiveInHierarchy();
        bytes.Add(child->GetInstanceID());
        bytes.Add(shown);
        if (shown) Visit(child);
    }
}

}  // namespace platform
