<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nb" sourcelanguage="en">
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
            <translation>Kopierer installasjonsfiler</translation>
        </message>
        <message>
            <source>Processing</source>
            <translation>Behandler</translation>
        </message>
        <message>
            <source>File progress</source>
            <translation>Framdrift for fil</translation>
        </message>
        <message>
            <source>Total progress</source>
            <translation>Samlet framdrift</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Avbryt</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::DestinationDialog</name>
        <message>
            <source>Choose Destination Location</source>
            <translation>Velg målplassering</translation>
        </message>
        <message>
            <source>Which directory do you want to install this program into?</source>
            <translation>Hvilken mappe vil du installere programmet i?</translation>
        </message>
        <message>
            <source>To install to the directory displayed below, click Next.</source>
            <translation>Klikk Neste for å installere i mappen som vises nedenfor.</translation>
        </message>
        <message>
            <source>To install to a different directory, click Browse and select another directory.</source>
            <translation>Klikk Bla gjennom og velg en annen mappe for å installere i en annen mappe.</translation>
        </message>
        <message>
            <source>Destination Directory</source>
            <translation>Målmappe</translation>
        </message>
        <message>
            <source>&amp;Browse</source>
            <translation>&amp;Bla gjennom</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::DiskChangeDialog</name>
        <message>
            <source>Setup needs the next disk</source>
            <translation>Installasjonen trenger neste disk</translation>
        </message>
        <message>
            <source>Please insert disk number %1</source>
            <translation>Sett inn disk nummer %1</translation>
        </message>
        <message>
            <source>If the files on this disk can be found in another location, for example, in another drive, enter its full path or click the Browse button to select its path.</source>
            <translation>Hvis filene på denne disken finnes et annet sted, for eksempel på en annen stasjon, skriver du inn hele banen eller klikker Bla gjennom for å velge banen.</translation>
        </message>
        <message>
            <source>Path:</source>
            <translation>Bane:</translation>
        </message>
        <message>
            <source>&amp;Browse...</source>
            <translation>&amp;Bla gjennom...</translation>
        </message>
        <message>
            <source>Proceed</source>
            <translation>Fortsett</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Avbryt</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::FinishDialog</name>
        <message>
            <source>Setup complete</source>
            <translation>Installasjonen er fullført</translation>
        </message>
        <message>
            <source>The software has been properly installed. You may start the software by clicking on the icon.</source>
            <translation>Programvaren er riktig installert. Du kan starte programvaren ved å klikke på ikonet.</translation>
        </message>
        <message>
            <source>Setup incomplete</source>
            <translation>Installasjonen er ufullstendig</translation>
        </message>
        <message>
            <source>This software has not been properly installed and will not work correctly if you try to use it.</source>
            <translation>Programvaren er ikke riktig installert og vil ikke virke som den skal hvis du prøver å bruke den.</translation>
        </message>
        <message>
            <source>Finish</source>
            <translation>Fullfør</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::FolderDialog</name>
        <message>
            <source>Select folder in start menu</source>
            <translation>Velg mappe på Start-menyen</translation>
        </message>
        <message>
            <source>Setup will add program icons to the Program Folder listed below. You may type a new folder name, or select from the E&amp;xisting Folders list.</source>
            <translation>Installasjonen legger programikoner i programmappen nedenfor. Du kan skrive inn et nytt mappenavn eller velge fra listen E&amp;ksisterende mapper.</translation>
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
            <translation>Installasjonen kan ikke skrive til mappen %1. Velg en annen mappe.</translation>
        </message>
        <message>
            <source>Give the folder as a full path, starting with /.</source>
            <translation>Oppgi mappen som en fullstendig bane som begynner med /.</translation>
        </message>
        <message>
            <source>The installation was cancelled.</source>
            <translation>Installasjonen ble avbrutt.</translation>
        </message>
        <message>
            <source>The setup files end too early.</source>
            <translation>Installasjonsfilene slutter for tidlig.</translation>
        </message>
        <message>
            <source>The setup files could not be read: %1</source>
            <translation>Installasjonsfilene kunne ikke leses: %1</translation>
        </message>
        <message>
            <source>The setup files are damaged.</source>
            <translation>Installasjonsfilene er skadet.</translation>
        </message>
        <message>
            <source>Could not write %1: %2</source>
            <translation>Kunne ikke skrive %1: %2</translation>
        </message>
        <message>
            <source>a folder could not be made</source>
            <translation>en mappe kunne ikke opprettes</translation>
        </message>
        <message>
            <source>The setup file %1 is damaged.</source>
            <translation>Installasjonsfilen %1 er skadet.</translation>
        </message>
        <message>
            <source>the earlier file could not be moved aside</source>
            <translation>den tidligere filen kunne ikke flyttes til side</translation>
        </message>
        <message>
            <source>the file could not be put in place</source>
            <translation>filen kunne ikke settes på plass</translation>
        </message>
        <message>
            <source>a folder is in the way</source>
            <translation>en mappe er i veien</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::RebootDialog</name>
        <message>
            <source>Reboot windows</source>
            <translation>Start Windows på nytt</translation>
        </message>
        <message>
            <source>Several components could not be installed on your system because they were in use. For the installation to proceed, you will need to reboot your computer. If you decide not to reboot now, the software will probably not work until you do reboot.</source>
            <translation>Noen komponenter kunne ikke installeres fordi de var i bruk. For at installasjonen skal fortsette, må du starte datamaskinen på nytt. Hvis du velger å ikke starte på nytt nå, vil programvaren sannsynligvis ikke virke før du gjør det.</translation>
        </message>
        <message>
            <source>Yes, I would like to reboot windows</source>
            <translation>Ja, jeg vil starte Windows på nytt</translation>
        </message>
        <message>
            <source>No, I would not like to reboot windows</source>
            <translation>Nei, jeg vil ikke starte Windows på nytt</translation>
        </message>
        <message>
            <source>Finish</source>
            <translation>Fullfør</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::SetupFlow</name>
        <message>
            <source>Setup</source>
            <translation>Installasjon</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::TForm1</name>
        <message>
            <source>Setup</source>
            <translation>Installasjon</translation>
        </message>
        <message>
            <source>superior audio performance for extreme gamers</source>
            <translation>overlegen lydytelse for ekstreme spillere</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::Uninstaller</name>
        <message>
            <source>Korvel Setup</source>
            <translation>Korvel-installasjon</translation>
        </message>
        <message>
            <source>Remove Korvel and everything its setup installed?</source>
            <translation>Vil du fjerne Korvel og alt installasjonen la inn?</translation>
        </message>
        <message>
            <source>Korvel has been removed.</source>
            <translation>Korvel er fjernet.</translation>
        </message>
        <message>
            <source>These files were changed since the installation and were left in place:</source>
            <translation>Disse filene er endret siden installasjonen og ble latt være:</translation>
        </message>
        <message>
            <source>The record of the installation is missing or damaged.</source>
            <translation>Oversikten over installasjonen mangler eller er skadet.</translation>
        </message>
        <message>
            <source>The record of the installation belongs to another folder.</source>
            <translation>Oversikten over installasjonen hører til en annen mappe.</translation>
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
            <translation>Dette programmet installerer programvaren på datamaskinen.</translation>
        </message>
        <message>
            <source>It is strongly recommended that you exit all Windows programs before running this setup. If you need to close any programs, click Cancel to quit the setup and then close the programs.</source>
            <translation>Det anbefales sterkt at du avslutter alle Windows-programmer før du kjører denne installasjonen. Hvis du må lukke programmer, klikker du Avbryt for å avslutte installasjonen og lukker deretter programmene.</translation>
        </message>
        <message>
            <source>Click Next to continue with the installation.</source>
            <translation>Klikk Neste for å fortsette installasjonen.</translation>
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
            <translation>Neste &gt;</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Avbryt</translation>
        </message>
    </context>
</TS>
