/*
 * Turns a SnapshotRow into a flat JSON object of ten keys, one per stored fact, with the panel
 * given by its panelId.
 */
#include "BookJson.h"

namespace quorin::book {

QJsonObject SnapshotJson(const SnapshotRow& s) {
    return {{"id", s.id},
            {"panel", s.panelId},
            {"takenAt", s.takenAt},
            {"computer", s.computer},
            {"user", s.user},
            {"operation", s.operation},
            {"sections", s.sections},
            {"writeStamp", s.writeStamp},
            {"author", s.author},
            {"source", s.source}};
}

}  // namespace quorin::book
