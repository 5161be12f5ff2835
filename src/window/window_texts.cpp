// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/window_texts.h"

#include "core/text/core_texts.h"
#include "core/text/name_bytes.h"

#include <cerrno>

namespace torvane::texts {

QString raisonEnFrancais(int errorNumber)
{
    switch (errorNumber) {
    case EACCES:
    case EPERM:
        return QString::fromUtf8(kPermissionRefusee);
    case ENOSPC:
        return QStringLiteral("plus de place sur le disque");
    case EDQUOT:
        return QStringLiteral("quota de disque dépassé");
    case ENOENT:
        return QStringLiteral("le dossier n'existe pas");
    case ENOTDIR:
        return QString::fromUtf8(kPasUnDossierDuChemin);
    case EISDIR:
        return QStringLiteral("un dossier porte ce nom");
    case EROFS:
        return QStringLiteral("le disque est en lecture seule");
    case ENAMETOOLONG:
        return QString::fromUtf8(kNomTropLong);
    case EFBIG:
        return QStringLiteral("le fichier est trop grand");
    case EIO:
        return QString::fromUtf8(kErreurEntreeSortie);
    // What the file writer refuses on its own.
    case ENOTSUP:
        return QStringLiteral("c'est un périphérique bloc (un disque), qui n'est jamais écrit");
    case ENOLINK:
        return QStringLiteral("le lien symbolique ne mène à aucun fichier");
    case ELOOP:
        return QStringLiteral("les liens symboliques mènent les uns aux autres sans fin");
    case EEXIST:
        return QStringLiteral("un autre fichier a pris ce nom pendant l'enregistrement");
    // A FIFO, a device or a socket that does not take the bytes.
    case ENXIO:
        return QStringLiteral("aucun programme ne lit ce tube ou ce périphérique");
    case ETIMEDOUT:
        return QStringLiteral("rien n'a été lu pendant 3 secondes");
    case EPIPE:
        return QStringLiteral("le programme qui lisait s'est arrêté");
    case ECONNREFUSED:
        return QStringLiteral("aucun programme n'écoute sur ce socket");
    case EAGAIN:
        return QStringLiteral("le programme qui écoute sur ce socket ne prend plus personne");
    default:
        return QString::fromUtf8(kErreurSysteme).arg(errorNumber);
    }
}

QString impossibleDOuvrir(const std::string& nameBytes, const std::string& refusal)
{
    return QString::fromUtf8(kCannotOpen)
        .arg(QString::fromStdString(printableName(nameBytes)), QString::fromStdString(refusal));
}

} // namespace torvane::texts
