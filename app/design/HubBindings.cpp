#include "app/design/HubBindings.h"

#include "core/document/AppEventHub.h"
#include "core/generation/PageRender.h"

CHubBindings::CHubBindings(const HUBPARTS& parts) : parts_(parts) { InstallHubHandlers(parts_); }

CHubBindings::~CHubBindings() {
    AppEventHub::Instance().ClearHandlers();
    SetDocumentDirectoryAccessor({});
}
