#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"

// One field of an older-style form.
struct PHPFormParam {
    std::string Param;
    std::string Value;
};

// An ordered list of fields; the order is the order on the wire.
class PHPForm {
public:
    std::vector<PHPFormParam> params;

    void Insert(const std::string& param, const std::string& value) {
        params.push_back({param, value});
    }
    // The first field of that name, or none.
    PHPFormParam* GetData(const std::string& param);
    // Sets the value of the first field of that name; logs "param not found" when there is none.
    void OverrideValue(const std::string& param, const std::string& value);
};

// The older request helper: a GET of a full address or a POST of a form, handing the reply text
// to a callback (the empty text when nothing came back). Nothing in the game's flows uses it.
class PHPInterpreter : public platform::Behaviour {
public:
    using OnReply = std::function<void(const std::string& reply)>;

    void Request(const std::string& url, OnReply onReply);
    void Request(const std::string& url, const PHPForm& form, OnReply onReply);
    void OpenURL(const std::string& url);

    // The POST of a form, bound to `owner` (no callback once it is gone).
    static void PostForm(const std::string& url, const PHPForm& form, OnReply onReply,
                         const platform::Object* owner);
};
