#include "NotificationHub.h"

NotificationHub &NotificationHub::shared()
{
    // Never destroyed: it lives until the process ends, like every shared service.
    static NotificationHub *instance = new NotificationHub;
    return *instance;
}

NotificationHub::NotificationHub(QObject *parent)
    : QObject(parent)
{
}
