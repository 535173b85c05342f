/*
 * Without a service nothing is deleted; otherwise the service is called and Done returned.
 */
#include "operations/settings.h"

namespace game {

SaveDeletion DeleteSave(OnlineGamesService* games) {
    if (!games)
        return {SaveDeletion::Why::NoService};
    games->DeleteSaveEverywhere();
    return {SaveDeletion::Why::Done};
}

}  // namespace game
