#pragma once
// What the book stores of a configuration carries no secret (config/SecretSettings): a book is
// shared more widely, kept longer and backed up more often than a panel's passwords should be.
// The .zor text has every secret blank, a read's memory image has the secret bytes marked not
// known (so a changes-only write based on it never takes them for the panel's), and a write's
// frames have them masked. A configuration taken from the book is written back with the panel's
// own secrets (config::KeepPanelSecrets).

#include <QByteArray>
#include <QDateTime>

#include "config/ConfigDocument.h"

namespace quorin::book {

// The .zor file's bytes (Windows-1251) of the document with its secrets blank, stamped when.
QByteArray ZorWithoutSecrets(config::ConfigDocument doc, const QDateTime& when);
// Stored .zor bytes cleaned of secrets, the file's own stamp kept; the same bytes when they
// hold none.
QByteArray ScrubZor(const QByteArray& zor);
// A snapshot's raw bytes cleaned: a memory image (PanelImage's stored form) forgets the secret
// bytes; anything else is taken as a write's frames, one a line, and masked.
QByteArray RawWithoutSecrets(const QByteArray& raw);

}  // namespace quorin::book
