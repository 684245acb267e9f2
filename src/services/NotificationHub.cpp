/*
 * Defines construction and shared access; posting and signals sit in the header.
 */
#include "NotificationHub.h"
#include "common/SharedInstance.h"

NotificationHub &NotificationHub::shared()
{
    return SharedInstance<NotificationHub>::current();
}

NotificationHub::NotificationHub(QObject *parent)
    : QObject(parent)
{
}
