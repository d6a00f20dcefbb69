#pragma once

// The match's parts of the menu scene: the server choice, the play window and the ranked queue
// on the menu shell, the server list's row, and the lobby's play and connection state.
namespace MenuAssembly {

void Register();

}  // namespace MenuAssembly
