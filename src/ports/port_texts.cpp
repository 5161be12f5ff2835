// SPDX-License-Identifier: GPL-3.0-or-later
#include "ports/port_texts.h"

#include "core/text/name_bytes.h"

#include <cerrno>
#include <cstring>

namespace torvane::texts {

namespace {

// The last words of the reasons for a missing or unusable device: a machine without the converter
// still has the simulated one.
constexpr char kWithoutAConverter[] =
    " Sur une machine sans convertisseur, lancez torvane --simulate.";

} // namespace

std::string parportMissing(const std::string& deviceBytes)
{
    const std::string device = printableName(deviceBytes);
    return "Le périphérique " + device +
           " n'existe pas : chargez le pilote ppdev (sudo modprobe ppdev) et vérifiez le numéro "
           "du port." +
           kWithoutAConverter;
}

std::string parportOpenRefusal(const std::string& deviceBytes, int error)
{
    const std::string device = printableName(deviceBytes);
    switch (error) {
    case EACCES:
    case EPERM:
        return "L'accès à " + device +
               " est refusé : ajoutez-vous au groupe lp (sudo adduser $USER lp), puis fermez votre "
               "session et reconnectez-vous.";
    case ENXIO:
    case ENODEV:
        return "Aucun port parallèle ne répond à " + device + " sur cette machine." +
               kWithoutAConverter;
    default:
        return "Le périphérique " + device + " n'a pas pu être ouvert (" + std::strerror(error) +
               ")." + kWithoutAConverter;
    }
}

std::string notAParport(const std::string& deviceBytes)
{
    const std::string device = printableName(deviceBytes);
    return device +
           " n'est pas un port parallèle du pilote ppdev : donnez un périphérique "
           "/dev/parportN, par exemple /dev/parport0." +
           kWithoutAConverter;
}

std::string parportClaimRefusal(const std::string& deviceBytes, int error)
{
    const std::string device = printableName(deviceBytes);
    if (error == ENXIO) {
        return "Le port " + device +
               " est refusé : un autre programme le tient en exclusivité, ou le port a disparu. "
               "Fermez ce programme, puis relancez TORVANE.";
    }
    return "Le port " + device + " n'a pas pu être réservé (" + std::strerror(error) +
           ") : attendez la fin de l'impression en cours, ou déchargez le pilote d'imprimante "
           "(sudo modprobe -r lp).";
}

std::string parportStoppedAnswering(const std::string& deviceBytes, int error)
{
    const std::string device = printableName(deviceBytes);
    return "Le port " + device + " a cessé de répondre (" + std::strerror(error) + ").";
}

std::string directIoRefusal(int error, const std::string& binary)
{
    if (error == ENOSYS) {
        return "Ce système n'offre pas l'accès direct aux ports d'entrée-sortie (noyau sans "
               "ioperm, ou processeur sans instructions de port) : passez par le pilote ppdev, "
               "torvane --parport /dev/parport0.";
    }
    return "L'accès direct au port 0x378 est refusé : lancez le programme avec sudo, ou donnez-lui "
           "la capacité d'accès aux ports (sudo setcap cap_sys_rawio+ep " +
           printableName(binary) +
           "), ou passez par le pilote ppdev, torvane --parport /dev/parport0.";
}

} // namespace torvane::texts
