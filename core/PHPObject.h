#pragma once

#include <string>
#include <vector>

// A message record of the older backend.
struct PHPMessage {
    int id = 0;
    int code = 0;
    std::string hash;

    template <class V>
    void Fields(V& v) {
        v("id", id);
        v("code", code);
        v("hash", hash);
    }
};

// An authored message entry; it carries the fields of the message it stands for.
struct PHPMessageData {
    int id = 0;
    int code = 0;
    std::string hash;

    template <class V>
    void Fields(V& v) {
        v("id", id);
        v("code", code);
        v("hash", hash);
    }
};

// An authored list of message entries.
struct PHPObject {
    std::vector<PHPMessageData> messages;

    template <class V>
    void Fields(V& v) {
        v("messages", messages);
    }
};
