/*
 * Builds a one-field form and hands it, with the callback, to PHPInterpreter.
 */
#include "core/LeaveCla.h"

#include "core/PHPInterpreter.h"

void LeaveCla::RequestLeave(const std::string& playerID, OnReply onReply) {
    PHPForm form;
    form.Insert("playerID", playerID);
    PHPInterpreter::PostForm(address, form, std::move(onReply), this);
}
