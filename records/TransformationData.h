#pragma once

#include <algorithm>
#include <utility>
#include <vector>

// A slot's transformation choice: the element whose levels are enabled and those levels (0 is
// the base form). Stored and sent under the names of its accessors, "UserTransformations" and
// "CurrentTransformationId".
struct TransformationData {
    std::vector<int> userTransformations;
    int currentTransformationId = 0;

    TransformationData() = default;
    TransformationData(int transformationId, std::vector<int> transformations)
        : userTransformations(std::move(transformations)),
          currentTransformationId(transformationId) {}

    const std::vector<int>& UserTransformations() const { return userTransformations; }
    void UserTransformations(std::vector<int> value) { userTransformations = std::move(value); }
    int CurrentTransformationId() const { return currentTransformationId; }
    void CurrentTransformationId(int value) { currentTransformationId = value; }

    // Sets the element and appends the levels 0 to amount - 1; the list is not emptied first.
    void Register(int transformationId, int amount) {
        currentTransformationId = transformationId;
        for (int i = 0; i < amount; ++i) userTransformations.push_back(i);
    }
    // Switches a level off when it is on, else on.
    bool RegisterTransformationIndex(int index) {
        auto it = std::find(userTransformations.begin(), userTransformations.end(), index);
        if (it != userTransformations.end())
            userTransformations.erase(it);
        else
            userTransformations.push_back(index);
        return true;
    }
    bool Contains(int transformationId, int index) const {
        return transformationId == currentTransformationId &&
               std::find(userTransformations.begin(), userTransformations.end(), index) !=
                   userTransformations.end();
    }
    // The base form only.
    void Clear() {
        currentTransformationId = 0;
        userTransformations = {0};
    }

    template <class V>
    void Fields(V& v) {
        v("UserTransformations", userTransformations);
        v("CurrentTransformationId", currentTransformationId);
    }
};
