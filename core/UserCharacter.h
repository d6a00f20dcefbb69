#pragma once

// A character the account owns on the server; its fields come with the web records.
struct UserCharacter {
    template <class V>
    void Fields(V&) {}
};
