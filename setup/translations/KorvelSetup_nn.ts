<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nn" sourcelanguage="en">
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
            <translation>Handsamar</translation>
        </message>
        <message>
            <source>File progress</source>
            <translation>Framdrift for fil</translation>
        </message>
        <message>
            <source>Total progress</source>
            <translation>Samla framdrift</translation>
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
            <translation>Vel målstad</translation>
        </message>
        <message>
            <source>Which directory do you want to install this program into?</source>
            <translation>Kva mappe vil du installere programmet i?</translation>
        </message>
        <message>
            <source>To install to the directory displayed below, click Next.</source>
            <translation>Klikk Neste for å installere i mappa som er vist nedanfor.</translation>
        </message>
        <message>
            <source>To install to a different directory, click Browse and select another directory.</source>
            <translation>Klikk Bla gjennom og vel ei anna mappe for å installere i ei anna mappe.</translation>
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
            <translation>Installasjonen treng neste disk</translation>
        </message>
        <message>
            <source>Please insert disk number %1</source>
            <translation>Set inn disk nummer %1</translation>
        </message>
        <message>
            <source>If the files on this disk can be found in another location, for example, in another drive, enter its full path or click the Browse button to select its path.</source>
            <translation>Dersom filene på denne disken finst ein annan stad, til dømes på ein annan stasjon, skriv inn heile stigen eller klikk Bla gjennom for å velje stigen.</translation>
        </message>
        <message>
            <source>Path:</source>
            <translation>Stig:</translation>
        </message>
        <message>
            <source>&amp;Browse...</source>
            <translation>&amp;Bla gjennom...</translation>
        </message>
        <message>
            <source>Proceed</source>
            <translation>Hald fram</translation>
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
            <translation>Programvara er rett installert. Du kan starte programvara ved å klikke på ikonet.</translation>
        </message>
        <message>
            <source>Setup incomplete</source>
            <translation>Installasjonen er ufullstendig</translation>
        </message>
        <message>
            <source>This software has not been properly installed and will not work correctly if you try to use it.</source>
            <translation>Programvara er ikkje rett installert og vil ikkje verke som ho skal om du prøver å bruke henne.</translation>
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
            <translation>Vel mappe på Start-menyen</translation>
        </message>
        <message>
            <source>Setup will add program icons to the Program Folder listed below. You may type a new folder name, or select from the E&amp;xisting Folders list.</source>
            <translation>Installasjonen legg programikon i programmappa nedanfor. Du kan skrive inn eit nytt mappenamn eller velje frå lista &amp;Eksisterande mapper.</translation>
        </message>
        <message>
            <source>&amp;Program Folder</source>
            <translation>&amp;Programmappe</translation>
        </message>
        <message>
            <source>E&amp;xisting Folders</source>
            <translation>&amp;Eksisterande mapper</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::Installer</name>
        <message>
            <source>Setup cannot write to the folder %1. Choose another folder.</source>
            <translation>Installasjonen kan ikkje skrive til mappa %1. Vel ei anna mappe.</translation>
        </message>
        <message>
            <source>Give the folder as a full path, starting with /.</source>
            <translation>Oppgje mappa som ein fullstendig stig som byrjar med /.</translation>
        </message>
        <message>
            <source>The installation was cancelled.</source>
            <translation>Installasjonen vart avbroten.</translation>
        </message>
        <message>
            <source>The setup files end too early.</source>
            <translation>Installasjonsfilene sluttar for tidleg.</translation>
        </message>
        <message>
            <source>The setup files could not be read: %1</source>
            <translation>Installasjonsfilene kunne ikkje lesast: %1</translation>
        </message>
        <message>
            <source>The setup files are damaged.</source>
            <translation>Installasjonsfilene er skadde.</translation>
        </message>
        <message>
            <source>Could not write %1: %2</source>
            <translation>Kunne ikkje skrive %1: %2</translation>
        </message>
        <message>
            <source>a folder could not be made</source>
            <translation>ei mappe kunne ikkje lagast</translation>
        </message>
        <message>
            <source>The setup file %1 is damaged.</source>
            <translation>Installasjonsfila %1 er skadd.</translation>
        </message>
        <message>
            <source>the earlier file could not be moved aside</source>
            <translation>den tidlegare fila kunne ikkje flyttast til sides</translation>
        </message>
        <message>
            <source>the file could not be put in place</source>
            <translation>fila kunne ikkje setjast på plass</translation>
        </message>
        <message>
            <source>a folder is in the way</source>
            <translation>ei mappe er i vegen</translation>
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
            <translation>Nokre komponentar kunne ikkje installerast fordi dei var i bruk. For at installasjonen skal halde fram, må du starte datamaskina på nytt. Om du vel å ikkje starte på nytt no, vil programvara truleg ikkje verke før du gjer det.</translation>
        </message>
        <message>
            <source>Yes, I would like to reboot windows</source>
            <translation>Ja, eg vil starte Windows på nytt</translation>
        </message>
        <message>
            <source>No, I would not like to reboot windows</source>
            <translation>Nei, eg vil ikkje starte Windows på nytt</translation>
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
            <translation>overlegen lydyting for ekstreme spelarar</translation>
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
            <translation>Korvel er fjerna.</translation>
        </message>
        <message>
            <source>These files were changed since the installation and were left in place:</source>
            <translation>Desse filene er endra sidan installasjonen og vart latne vere:</translation>
        </message>
        <message>
            <source>The record of the installation is missing or damaged.</source>
            <translation>Oversynet over installasjonen manglar eller er skadd.</translation>
        </message>
        <message>
            <source>The record of the installation belongs to another folder.</source>
            <translation>Oversynet over installasjonen høyrer til ei anna mappe.</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::WelcomeDialog</name>
        <message>
            <source>Welcome</source>
            <translation>Velkomen</translation>
        </message>
        <message>
            <source>This program will install the software on your computer.</source>
            <translation>Dette programmet installerer programvara på datamaskina.</translation>
        </message>
        <message>
            <source>It is strongly recommended that you exit all Windows programs before running this setup. If you need to close any programs, click Cancel to quit the setup and then close the programs.</source>
            <translation>Det er sterkt tilrådd at du avsluttar alle Windows-program før du køyrer denne installasjonen. Om du må lukke program, klikk Avbryt for å avslutte installasjonen og lukk så programma.</translation>
        </message>
        <message>
            <source>Click Next to continue with the installation.</source>
            <translation>Klikk Neste for å halde fram med installasjonen.</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::WizardPage</name>
        <message>
            <source>&lt; Previous</source>
            <translation>&lt; Førre</translation>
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
