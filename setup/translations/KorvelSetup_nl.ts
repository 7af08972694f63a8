<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nl" sourcelanguage="en">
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
            <translation>Installatiebestanden kopiëren</translation>
        </message>
        <message>
            <source>Processing</source>
            <translation>Bezig met verwerken</translation>
        </message>
        <message>
            <source>File progress</source>
            <translation>Voortgang bestand</translation>
        </message>
        <message>
            <source>Total progress</source>
            <translation>Totale voortgang</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Annuleren</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::DestinationDialog</name>
        <message>
            <source>Choose Destination Location</source>
            <translation>Doellocatie kiezen</translation>
        </message>
        <message>
            <source>Which directory do you want to install this program into?</source>
            <translation>In welke map wilt u dit programma installeren?</translation>
        </message>
        <message>
            <source>To install to the directory displayed below, click Next.</source>
            <translation>Klik op Volgende om in de hieronder getoonde map te installeren.</translation>
        </message>
        <message>
            <source>To install to a different directory, click Browse and select another directory.</source>
            <translation>Klik op Bladeren en kies een andere map om in een andere map te installeren.</translation>
        </message>
        <message>
            <source>Destination Directory</source>
            <translation>Doelmap</translation>
        </message>
        <message>
            <source>&amp;Browse</source>
            <translation>&amp;Bladeren</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::DiskChangeDialog</name>
        <message>
            <source>Setup needs the next disk</source>
            <translation>Setup heeft de volgende schijf nodig</translation>
        </message>
        <message>
            <source>Please insert disk number %1</source>
            <translation>Plaats schijf nummer %1</translation>
        </message>
        <message>
            <source>If the files on this disk can be found in another location, for example, in another drive, enter its full path or click the Browse button to select its path.</source>
            <translation>Als de bestanden van deze schijf op een andere locatie staan, bijvoorbeeld in een ander station, voer dan het volledige pad in of klik op de knop Bladeren om het pad te kiezen.</translation>
        </message>
        <message>
            <source>Path:</source>
            <translation>Pad:</translation>
        </message>
        <message>
            <source>&amp;Browse...</source>
            <translation>&amp;Bladeren...</translation>
        </message>
        <message>
            <source>Proceed</source>
            <translation>Doorgaan</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Annuleren</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::FinishDialog</name>
        <message>
            <source>Setup complete</source>
            <translation>Setup voltooid</translation>
        </message>
        <message>
            <source>The software has been properly installed. You may start the software by clicking on the icon.</source>
            <translation>De software is goed geïnstalleerd. U kunt de software starten door op het pictogram te klikken.</translation>
        </message>
        <message>
            <source>Setup incomplete</source>
            <translation>Setup onvolledig</translation>
        </message>
        <message>
            <source>This software has not been properly installed and will not work correctly if you try to use it.</source>
            <translation>Deze software is niet goed geïnstalleerd en zal niet goed werken als u probeert haar te gebruiken.</translation>
        </message>
        <message>
            <source>Finish</source>
            <translation>Voltooien</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::FolderDialog</name>
        <message>
            <source>Select folder in start menu</source>
            <translation>Map in het menu Start kiezen</translation>
        </message>
        <message>
            <source>Setup will add program icons to the Program Folder listed below. You may type a new folder name, or select from the E&amp;xisting Folders list.</source>
            <translation>Setup voegt de programmapictogrammen toe aan de hieronder vermelde programmamap. U kunt een nieuwe mapnaam typen of er een kiezen uit de lijst Be&amp;staande mappen.</translation>
        </message>
        <message>
            <source>&amp;Program Folder</source>
            <translation>&amp;Programmamap</translation>
        </message>
        <message>
            <source>E&amp;xisting Folders</source>
            <translation>Be&amp;staande mappen</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::Installer</name>
        <message>
            <source>Setup cannot write to the folder %1. Choose another folder.</source>
            <translation>Setup kan niet schrijven in de map %1. Kies een andere map.</translation>
        </message>
        <message>
            <source>Give the folder as a full path, starting with /.</source>
            <translation>Geef de map op als volledig pad, beginnend met /.</translation>
        </message>
        <message>
            <source>The installation was cancelled.</source>
            <translation>De installatie is geannuleerd.</translation>
        </message>
        <message>
            <source>The setup files end too early.</source>
            <translation>De installatiebestanden houden te vroeg op.</translation>
        </message>
        <message>
            <source>The setup files could not be read: %1</source>
            <translation>De installatiebestanden konden niet worden gelezen: %1</translation>
        </message>
        <message>
            <source>The setup files are damaged.</source>
            <translation>De installatiebestanden zijn beschadigd.</translation>
        </message>
        <message>
            <source>Could not write %1: %2</source>
            <translation>Kan %1 niet schrijven: %2</translation>
        </message>
        <message>
            <source>a folder could not be made</source>
            <translation>een map kon niet worden gemaakt</translation>
        </message>
        <message>
            <source>The setup file %1 is damaged.</source>
            <translation>Het installatiebestand %1 is beschadigd.</translation>
        </message>
        <message>
            <source>the earlier file could not be moved aside</source>
            <translation>het eerdere bestand kon niet opzij worden gezet</translation>
        </message>
        <message>
            <source>the file could not be put in place</source>
            <translation>het bestand kon niet op zijn plaats worden gezet</translation>
        </message>
        <message>
            <source>a folder is in the way</source>
            <translation>er staat een map in de weg</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::RebootDialog</name>
        <message>
            <source>Reboot windows</source>
            <translation>Windows opnieuw opstarten</translation>
        </message>
        <message>
            <source>Several components could not be installed on your system because they were in use. For the installation to proceed, you will need to reboot your computer. If you decide not to reboot now, the software will probably not work until you do reboot.</source>
            <translation>Enkele onderdelen konden niet op uw systeem worden geïnstalleerd omdat ze in gebruik waren. Om de installatie voort te zetten, moet u de computer opnieuw opstarten. Als u besluit nu niet opnieuw op te starten, werkt de software waarschijnlijk pas nadat u dat wel hebt gedaan.</translation>
        </message>
        <message>
            <source>Yes, I would like to reboot windows</source>
            <translation>Ja, ik wil Windows opnieuw opstarten</translation>
        </message>
        <message>
            <source>No, I would not like to reboot windows</source>
            <translation>Nee, ik wil Windows niet opnieuw opstarten</translation>
        </message>
        <message>
            <source>Finish</source>
            <translation>Voltooien</translation>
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
            <translation>superieure audioprestaties voor extreme gamers</translation>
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
            <translation>Korvel verwijderen en alles wat de setup ervan heeft geïnstalleerd?</translation>
        </message>
        <message>
            <source>Korvel has been removed.</source>
            <translation>Korvel is verwijderd.</translation>
        </message>
        <message>
            <source>These files were changed since the installation and were left in place:</source>
            <translation>Deze bestanden zijn sinds de installatie gewijzigd en zijn blijven staan:</translation>
        </message>
        <message>
            <source>The record of the installation is missing or damaged.</source>
            <translation>Het verslag van de installatie ontbreekt of is beschadigd.</translation>
        </message>
        <message>
            <source>The record of the installation belongs to another folder.</source>
            <translation>Het verslag van de installatie hoort bij een andere map.</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::WelcomeDialog</name>
        <message>
            <source>Welcome</source>
            <translation>Welkom</translation>
        </message>
        <message>
            <source>This program will install the software on your computer.</source>
            <translation>Dit programma installeert de software op uw computer.</translation>
        </message>
        <message>
            <source>It is strongly recommended that you exit all Windows programs before running this setup. If you need to close any programs, click Cancel to quit the setup and then close the programs.</source>
            <translation>Het wordt sterk aanbevolen alle Windows-programma's af te sluiten voordat u deze setup uitvoert. Als u programma's moet sluiten, klikt u op Annuleren om de setup te verlaten en sluit u daarna de programma's.</translation>
        </message>
        <message>
            <source>Click Next to continue with the installation.</source>
            <translation>Klik op Volgende om met de installatie verder te gaan.</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::WizardPage</name>
        <message>
            <source>&lt; Previous</source>
            <translation>&lt; Vorige</translation>
        </message>
        <message>
            <source>Next &gt;</source>
            <translation>Volgende &gt;</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Annuleren</translation>
        </message>
    </context>
</TS>
