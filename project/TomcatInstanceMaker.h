#pragma once

#include <QString>

// Server instances of the system's Tomcat (a CATALINA_BASE with "conf", "webapps" and
// "work" of its own, the programs staying in the system's server home), made with the
// system's instance maker. An instance made here listens on the loopback interface only.
class TomcatInstanceMaker {
public:
    // The maker program; setProgram names another (empty: "tomcat10-instance-create" on
    // the program search path again).
    static QString program();
    static void setProgram(const QString& path);
    // True when instances can be made: the maker and the server home's "bin/catalina.sh"
    // are there.
    static bool available();
    // Makes an instance in folder (absent, or an empty folder) whose server answers HTTP on
    // httpPort and takes its shutdown command on controlPort; false with the reason.
    static bool create(const QString& folder, int httpPort, int controlPort, QString* error);
    // True when folder holds an instance ("conf/server.xml").
    static bool isInstance(const QString& folder);
    // The port of the instance's first HTTP connector; 0 when it names none.
    static int httpPort(const QString& folder);
};
