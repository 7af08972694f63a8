<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="da" sourcelanguage="en">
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
            <translation>Kopierer installationsfiler</translation>
        </message>
        <message>
            <source>Processing</source>
            <translation>Behandler</translation>
        </message>
        <message>
            <source>File progress</source>
            <translation>Filens forløb</translation>
        </message>
        <message>
            <source>Total progress</source>
            <translation>Samlet forløb</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Annuller</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::DestinationDialog</name>
        <message>
            <source>Choose Destination Location</source>
            <translation>Vælg destination</translation>
        </message>
        <message>
            <source>Which directory do you want to install this program into?</source>
            <translation>Hvilken mappe vil du installere programmet i?</translation>
        </message>
        <message>
            <source>To install to the directory displayed below, click Next.</source>
            <translation>Klik på Næste for at installere i mappen herunder.</translation>
        </message>
        <message>
            <source>To install to a different directory, click Browse and select another directory.</source>
            <translation>Klik på Gennemse og vælg en anden mappe for at installere i en anden mappe.</translation>
        </message>
        <message>
            <source>Destination Directory</source>
            <translation>Destinationsmappe</translation>
        </message>
        <message>
            <source>&amp;Browse</source>
            <translation>&amp;Gennemse</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::DiskChangeDialog</name>
        <message>
            <source>Setup needs the next disk</source>
            <translation>Installationen skal bruge den næste disk</translation>
        </message>
        <message>
            <source>Please insert disk number %1</source>
            <translation>Indsæt disk nummer %1</translation>
        </message>
        <message>
            <source>If the files on this disk can be found in another location, for example, in another drive, enter its full path or click the Browse button to select its path.</source>
            <translation>Hvis filerne på denne disk findes et andet sted, for eksempel på et andet drev, skal du skrive den fulde sti eller klikke på knappen Gennemse for at vælge stien.</translation>
        </message>
        <message>
            <source>Path:</source>
            <translation>Sti:</translation>
        </message>
        <message>
            <source>&amp;Browse...</source>
            <translation>&amp;Gennemse...</translation>
        </message>
        <message>
            <source>Proceed</source>
            <translation>Fortsæt</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Annuller</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::FinishDialog</name>
        <message>
            <source>Setup complete</source>
            <translation>Installationen er fuldført</translation>
        </message>
        <message>
            <source>The software has been properly installed. You may start the software by clicking on the icon.</source>
            <translation>Programmet er installeret korrekt. Du kan starte programmet ved at klikke på ikonet.</translation>
        </message>
        <message>
            <source>Setup incomplete</source>
            <translation>Installationen er ufuldstændig</translation>
        </message>
        <message>
            <source>This software has not been properly installed and will not work correctly if you try to use it.</source>
            <translation>Programmet er ikke installeret korrekt og vil ikke virke rigtigt, hvis du prøver at bruge det.</translation>
        </message>
        <message>
            <source>Finish</source>
            <translation>Udfør</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::FolderDialog</name>
        <message>
            <source>Select folder in start menu</source>
            <translation>Vælg mappe i menuen Start</translation>
        </message>
        <message>
            <source>Setup will add program icons to the Program Folder listed below. You may type a new folder name, or select from the E&amp;xisting Folders list.</source>
            <translation>Installationen tilføjer programikoner til programmappen herunder. Du kan skrive et nyt mappenavn eller vælge fra listen E&amp;ksisterende mapper.</translation>
        </message>
        <message>
            <source>&amp;Program Folder</source>
            <translation>&amp;Programmappe</translation>
        </message>
        <message>
            <source>E&amp;xisting Folders</source>
            <translation>E&amp;ksisterende mapper</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::Installer</name>
        <message>
            <source>Setup cannot write to the folder %1. Choose another folder.</source>
            <translation>Installationen kan ikke skrive i mappen %1. Vælg en anden mappe.</translation>
        </message>
        <message>
            <source>Give the folder as a full path, starting with /.</source>
            <translation>Angiv mappen som en fuld sti, der begynder med /.</translation>
        </message>
        <message>
            <source>The installation was cancelled.</source>
            <translation>Installationen blev annulleret.</translation>
        </message>
        <message>
            <source>The setup files end too early.</source>
            <translation>Installationsfilerne slutter for tidligt.</translation>
        </message>
        <message>
            <source>The setup files could not be read: %1</source>
            <translation>Installationsfilerne kunne ikke læses: %1</translation>
        </message>
        <message>
            <source>The setup files are damaged.</source>
            <translation>Installationsfilerne er beskadigede.</translation>
        </message>
        <message>
            <source>Could not write %1: %2</source>
            <translation>Kunne ikke skrive %1: %2</translation>
        </message>
        <message>
            <source>a folder could not be made</source>
            <translation>en mappe kunne ikke oprettes</translation>
        </message>
        <message>
            <source>The setup file %1 is damaged.</source>
            <translation>Installationsfilen %1 er beskadiget.</translation>
        </message>
        <message>
            <source>the earlier file could not be moved aside</source>
            <translation>den tidligere fil kunne ikke flyttes til side</translation>
        </message>
        <message>
            <source>the file could not be put in place</source>
            <translation>filen kunne ikke sættes på plads</translation>
        </message>
        <message>
            <source>a folder is in the way</source>
            <translation>en mappe står i vejen</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::RebootDialog</name>
        <message>
            <source>Reboot windows</source>
            <translation>Genstart Windows</translation>
        </message>
        <message>
            <source>Several components could not be installed on your system because they were in use. For the installation to proceed, you will need to reboot your computer. If you decide not to reboot now, the software will probably not work until you do reboot.</source>
            <translation>Nogle komponenter kunne ikke installeres på systemet, fordi de var i brug. For at installationen kan fortsætte, skal du genstarte computeren. Hvis du vælger ikke at genstarte nu, vil programmet sandsynligvis ikke virke, før du genstarter.</translation>
        </message>
        <message>
            <source>Yes, I would like to reboot windows</source>
            <translation>Ja, jeg vil genstarte Windows</translation>
        </message>
        <message>
            <source>No, I would not like to reboot windows</source>
            <translation>Nej, jeg vil ikke genstarte Windows</translation>
        </message>
        <message>
            <source>Finish</source>
            <translation>Udfør</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::SetupFlow</name>
        <message>
            <source>Setup</source>
            <translation>Installation</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::TForm1</name>
        <message>
            <source>Setup</source>
            <translation>Installation</translation>
        </message>
        <message>
            <source>superior audio performance for extreme gamers</source>
            <translation>overlegen lydydelse til ekstreme gamere</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::Uninstaller</name>
        <message>
            <source>Korvel Setup</source>
            <translation>Korvel-installation</translation>
        </message>
        <message>
            <source>Remove Korvel and everything its setup installed?</source>
            <translation>Fjern Korvel og alt, hvad installationen har installeret?</translation>
        </message>
        <message>
            <source>Korvel has been removed.</source>
            <translation>Korvel er fjernet.</translation>
        </message>
        <message>
            <source>These files were changed since the installation and were left in place:</source>
            <translation>Disse filer er ændret siden installationen og blev ikke fjernet:</translation>
        </message>
        <message>
            <source>The record of the installation is missing or damaged.</source>
            <translation>Optegnelsen over installationen mangler eller er beskadiget.</translation>
        </message>
        <message>
            <source>The record of the installation belongs to another folder.</source>
            <translation>Optegnelsen over installationen hører til en anden mappe.</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::WelcomeDialog</name>
        <message>
            <source>Welcome</source>
            <translation>Velkommen</translation>
        </message>
        <message>
            <source>This program will install the software on your computer.</source>
            <translation>Dette program installerer softwaren på din computer.</translation>
        </message>
        <message>
            <source>It is strongly recommended that you exit all Windows programs before running this setup. If you need to close any programs, click Cancel to quit the setup and then close the programs.</source>
            <translation>Det anbefales kraftigt, at du afslutter alle Windows-programmer, før du kører denne installation. Hvis du skal lukke programmer, skal du klikke på Annuller for at afslutte installationen og derefter lukke programmerne.</translation>
        </message>
        <message>
            <source>Click Next to continue with the installation.</source>
            <translation>Klik på Næste for at fortsætte installationen.</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::WizardPage</name>
        <message>
            <source>&lt; Previous</source>
            <translation>&lt; Forrige</translation>
        </message>
        <message>
            <source>Next &gt;</source>
            <translation>Næste &gt;</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Annuller</translation>
        </message>
    </context>
</TS>
