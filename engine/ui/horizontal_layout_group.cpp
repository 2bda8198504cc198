// HorizontalLayoutGroup: centred row of the active children.
#include "engine/ui/horizontal_layout_group.h"

#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void HorizontalLayoutGroup::LateUpdate() {
    std::vector<RectTransform*> row;
    for (int i = 0; i < transform()->childCount(); ++i) {
        Transform* child = transform()->GetChild(i);
        if (!child->gameObject->activeSelf()) continue;
        if (auto* rect = dynamic_cast<RectTransform*>(child)) row.push_back(rect);
    }
    // The children's anchors are taken as centred: x = 0 is the middle of the row.
    const float first = -0.5f * spacing * float(row.size() > 0 ? row.size() - 1 : 0);
    for (size_t i = 0; i < row.size(); ++i) {
        Vector2 p = row[i]->anchoredPosition();
        const float x = first + spacing * float(i);
        if (p.x == x) continue;  // a settled row costs no relayout
        p.x = x;
        row[i]->SetAnchoredPosition(p);
    }
}

}  // namespace engine
