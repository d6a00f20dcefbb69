#pragma once

// A technique record made by the client; its fields come with the web records.
struct UserTechnique {
    template <class V>
    void Fields(V&) {}
};
