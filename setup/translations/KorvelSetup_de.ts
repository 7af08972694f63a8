<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
    <context>
        <name>QGuiApplication</name>
        <message>
            <source>QT_LAYOUT_DIRECTION</source>
            <translation>LTR</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::CopyingDialog</name>
        <message>
            <source>Copying installation files</source>
            <translation>Installationsdateien werden kopiert</translation>
        </message>
        <message>
            <source>Processing</source>
            <translation>Verarbeitung</translation>
        </message>
        <message>
            <source>File progress</source>
            <translation>Dateifortschritt</translation>
        </message>
        <message>
            <source>Total progress</source>
            <translation>Gesamtfortschritt</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Abbrechen</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::DestinationDialog</name>
        <message>
            <source>Choose Destination Location</source>
            <translation>Zielordner wählen</translation>
        </message>
        <message>
            <source>Which directory do you want to install this program into?</source>
            <translation>In welchen Ordner soll dieses Programm installiert werden?</translation>
        </message>
        <message>
            <source>To install to the directory displayed below, click Next.</source>
            <translation>Um in den unten angezeigten Ordner zu installieren, klicken Sie auf Weiter.</translation>
        </message>
        <message>
            <source>To install to a different directory, click Browse and select another directory.</source>
            <translation>Um in einen anderen Ordner zu installieren, klicken Sie auf Durchsuchen und wählen Sie einen anderen Ordner.</translation>
        </message>
        <message>
            <source>Destination Directory</source>
            <translation>Zielordner</translation>
        </message>
        <message>
            <source>&amp;Browse</source>
            <translation>&amp;Durchsuchen</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::DiskChangeDialog</name>
        <message>
            <source>Setup needs the next disk</source>
            <translation>Setup benötigt den nächsten Datenträger</translation>
        </message>
        <message>
            <source>Please insert disk number %1</source>
            <translation>Bitte legen Sie Datenträger Nummer %1 ein</translation>
        </message>
        <message>
            <source>If the files on this disk can be found in another location, for example, in another drive, enter its full path or click the Browse button to select its path.</source>
            <translation>Wenn die Dateien dieses Datenträgers an einem anderen Ort zu finden sind, zum Beispiel in einem anderen Laufwerk, geben Sie den vollständigen Pfad ein oder klicken Sie auf Durchsuchen, um den Pfad zu wählen.</translation>
        </message>
        <message>
            <source>Path:</source>
            <translation>Pfad:</translation>
        </message>
        <message>
            <source>&amp;Browse...</source>
            <translation>&amp;Durchsuchen...</translation>
        </message>
        <message>
            <source>Proceed</source>
            <translation>Fortfahren</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Abbrechen</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::FinishDialog</name>
        <message>
            <source>Setup complete</source>
            <translation>Setup abgeschlossen</translation>
        </message>
        <message>
            <source>The software has been properly installed. You may start the software by clicking on the icon.</source>
            <translation>Die Software wurde ordnungsgemäß installiert. Sie können die Software durch Klicken auf das Symbol starten.</translation>
        </message>
        <message>
            <source>Setup incomplete</source>
            <translation>Setup unvollständig</translation>
        </message>
        <message>
            <source>This software has not been properly installed and will not work correctly if you try to use it.</source>
            <translation>Diese Software wurde nicht ordnungsgemäß installiert und wird nicht richtig funktionieren, wenn Sie versuchen, sie zu benutzen.</translation>
        </message>
        <message>
            <source>Finish</source>
            <translation>Fertig stellen</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::FolderDialog</name>
        <message>
            <source>Select folder in start menu</source>
            <translation>Ordner im Startmenü wählen</translation>
        </message>
        <message>
            <source>Setup will add program icons to the Program Folder listed below. You may type a new folder name, or select from the E&amp;xisting Folders list.</source>
            <translation>Setup fügt die Programmsymbole dem unten angegebenen Programmordner hinzu. Sie können einen neuen Ordnernamen eingeben oder einen aus der Liste &amp;Vorhandene Ordner wählen.</translation>
        </message>
        <message>
            <source>&amp;Program Folder</source>
            <translation>&amp;Programmordner</translation>
        </message>
        <message>
            <source>E&amp;xisting Folders</source>
            <translation>&amp;Vorhandene Ordner</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::Installer</name>
        <message>
            <source>Setup cannot write to the folder %1. Choose another folder.</source>
            <translation>Setup kann nicht in den Ordner %1 schreiben. Wählen Sie einen anderen Ordner.</translation>
        </message>
        <message>
            <source>Give the folder as a full path, starting with /.</source>
            <translation>Geben Sie den Ordner als vollständigen Pfad an, beginnend mit /.</translation>
        </message>
        <message>
            <source>The installation was cancelled.</source>
            <translation>Die Installation wurde abgebrochen.</translation>
        </message>
        <message>
            <source>The setup files end too early.</source>
            <translation>Die Setup-Dateien enden zu früh.</translation>
        </message>
        <message>
            <source>The setup files could not be read: %1</source>
            <translation>Die Setup-Dateien konnten nicht gelesen werden: %1</translation>
        </message>
        <message>
            <source>The setup files are damaged.</source>
            <translation>Die Setup-Dateien sind beschädigt.</translation>
        </message>
        <message>
            <source>Could not write %1: %2</source>
            <translation>%1 konnte nicht geschrieben werden: %2</translation>
        </message>
        <message>
            <source>a folder could not be made</source>
            <translation>ein Ordner konnte nicht angelegt werden</translation>
        </message>
        <message>
            <source>The setup file %1 is damaged.</source>
            <translation>Die Setup-Datei %1 ist beschädigt.</translation>
        </message>
        <message>
            <source>the earlier file could not be moved aside</source>
            <translation>die bisherige Datei konnte nicht beiseitegelegt werden</translation>
        </message>
        <message>
            <source>the file could not be put in place</source>
            <translation>die Datei konnte nicht an ihren Platz gebracht werden</translation>
        </message>
        <message>
            <source>a folder is in the way</source>
            <translation>ein Ordner ist im Weg</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::RebootDialog</name>
        <message>
            <source>Reboot windows</source>
            <translation>Windows neu starten</translation>
        </message>
        <message>
            <source>Several components could not be installed on your system because they were in use. For the installation to proceed, you will need to reboot your computer. If you decide not to reboot now, the software will probably not work until you do reboot.</source>
            <translation>Einige Komponenten konnten nicht installiert werden, weil sie in Gebrauch waren. Damit die Installation fortgesetzt werden kann, müssen Sie den Computer neu starten. Wenn Sie sich entscheiden, jetzt nicht neu zu starten, wird die Software wahrscheinlich erst nach einem Neustart funktionieren.</translation>
        </message>
        <message>
            <source>Yes, I would like to reboot windows</source>
            <translation>Ja, ich möchte Windows neu starten</translation>
        </message>
        <message>
            <source>No, I would not like to reboot windows</source>
            <translation>Nein, ich möchte Windows nicht neu starten</translation>
        </message>
        <message>
            <source>Finish</source>
            <translation>Fertig stellen</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::SetupFlow</name>
        <message>
            <source>Setup</source>
            <translation>Setup</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::TForm1</name>
        <message>
            <source>Setup</source>
            <translation>Setup</translation>
        </message>
        <message>
            <source>superior audio performance for extreme gamers</source>
            <translation>überragende Audioleistung für extreme Spieler</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::Uninstaller</name>
        <message>
            <source>Korvel Setup</source>
            <translation>Korvel Setup</translation>
        </message>
        <message>
            <source>Remove Korvel and everything its setup installed?</source>
            <translation>Korvel und alles, was sein Setup installiert hat, entfernen?</translation>
        </message>
        <message>
            <source>Korvel has been removed.</source>
            <translation>Korvel wurde entfernt.</translation>
        </message>
        <message>
            <source>These files were changed since the installation and were left in place:</source>
            <translation>Diese Dateien wurden seit der Installation verändert und wurden nicht entfernt:</translation>
        </message>
        <message>
            <source>The record of the installation is missing or damaged.</source>
            <translation>Die Aufzeichnung der Installation fehlt oder ist beschädigt.</translation>
        </message>
        <message>
            <source>The record of the installation belongs to another folder.</source>
            <translation>Die Aufzeichnung der Installation gehört zu einem anderen Ordner.</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::WelcomeDialog</name>
        <message>
            <source>Welcome</source>
            <translation>Willkommen</translation>
        </message>
        <message>
            <source>This program will install the software on your computer.</source>
            <translation>Dieses Programm installiert die Software auf Ihrem Computer.</translation>
        </message>
        <message>
            <source>It is strongly recommended that you exit all Windows programs before running this setup. If you need to close any programs, click Cancel to quit the setup and then close the programs.</source>
            <translation>Es wird dringend empfohlen, alle Windows-Programme zu beenden, bevor Sie dieses Setup ausführen. Wenn Sie Programme schließen müssen, klicken Sie auf Abbrechen, um das Setup zu verlassen, und schließen Sie dann die Programme.</translation>
        </message>
        <message>
            <source>Click Next to continue with the installation.</source>
            <translation>Klicken Sie auf Weiter, um mit der Installation fortzufahren.</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::WizardPage</name>
        <message>
            <source>&lt; Previous</source>
            <translation>&lt; Zurück</translation>
        </message>
        <message>
            <source>Next &gt;</source>
            <translation>Weiter &gt;</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Abbrechen</translation>
        </message>
    </context>
</TS>
