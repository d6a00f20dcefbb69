#pragma once

#include <string>

// One field of a web request; integers travel as their decimal text.
struct PHPServiceForm {
    std::string FieldName;
    std::string FieldValue;
};
