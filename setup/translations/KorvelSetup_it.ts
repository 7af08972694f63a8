<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it" sourcelanguage="en">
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
            <translation>Copia dei file di installazione</translation>
        </message>
        <message>
            <source>Processing</source>
            <translation>Elaborazione</translation>
        </message>
        <message>
            <source>File progress</source>
            <translation>Avanzamento file</translation>
        </message>
        <message>
            <source>Total progress</source>
            <translation>Avanzamento totale</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Annulla</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::DestinationDialog</name>
        <message>
            <source>Choose Destination Location</source>
            <translation>Scegli la destinazione</translation>
        </message>
        <message>
            <source>Which directory do you want to install this program into?</source>
            <translation>In quale cartella si desidera installare questo programma?</translation>
        </message>
        <message>
            <source>To install to the directory displayed below, click Next.</source>
            <translation>Per installare nella cartella indicata sotto, fare clic su Avanti.</translation>
        </message>
        <message>
            <source>To install to a different directory, click Browse and select another directory.</source>
            <translation>Per installare in una cartella diversa, fare clic su Sfoglia e selezionare un'altra cartella.</translation>
        </message>
        <message>
            <source>Destination Directory</source>
            <translation>Cartella di destinazione</translation>
        </message>
        <message>
            <source>&amp;Browse</source>
            <translation>&amp;Sfoglia</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::DiskChangeDialog</name>
        <message>
            <source>Setup needs the next disk</source>
            <translation>L'installazione richiede il disco successivo</translation>
        </message>
        <message>
            <source>Please insert disk number %1</source>
            <translation>Inserire il disco numero %1</translation>
        </message>
        <message>
            <source>If the files on this disk can be found in another location, for example, in another drive, enter its full path or click the Browse button to select its path.</source>
            <translation>Se i file di questo disco si trovano in un'altra posizione, ad esempio in un'altra unità, immetterne il percorso completo o fare clic sul pulsante Sfoglia per selezionarlo.</translation>
        </message>
        <message>
            <source>Path:</source>
            <translation>Percorso:</translation>
        </message>
        <message>
            <source>&amp;Browse...</source>
            <translation>&amp;Sfoglia...</translation>
        </message>
        <message>
            <source>Proceed</source>
            <translation>Procedi</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Annulla</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::FinishDialog</name>
        <message>
            <source>Setup complete</source>
            <translation>Installazione completata</translation>
        </message>
        <message>
            <source>The software has been properly installed. You may start the software by clicking on the icon.</source>
            <translation>Il software è stato installato correttamente. È possibile avviarlo facendo clic sull'icona.</translation>
        </message>
        <message>
            <source>Setup incomplete</source>
            <translation>Installazione incompleta</translation>
        </message>
        <message>
            <source>This software has not been properly installed and will not work correctly if you try to use it.</source>
            <translation>Questo software non è stato installato correttamente e non funzionerà bene se si tenta di usarlo.</translation>
        </message>
        <message>
            <source>Finish</source>
            <translation>Fine</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::FolderDialog</name>
        <message>
            <source>Select folder in start menu</source>
            <translation>Seleziona la cartella nel menu Start</translation>
        </message>
        <message>
            <source>Setup will add program icons to the Program Folder listed below. You may type a new folder name, or select from the E&amp;xisting Folders list.</source>
            <translation>L'installazione aggiungerà le icone del programma alla cartella dei programmi indicata sotto. È possibile digitare il nome di una nuova cartella o sceglierne una dall'elenco Cartelle e&amp;sistenti.</translation>
        </message>
        <message>
            <source>&amp;Program Folder</source>
            <translation>Cartella dei &amp;programmi</translation>
        </message>
        <message>
            <source>E&amp;xisting Folders</source>
            <translation>Cartelle e&amp;sistenti</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::Installer</name>
        <message>
            <source>Setup cannot write to the folder %1. Choose another folder.</source>
            <translation>L'installazione non può scrivere nella cartella %1. Scegliere un'altra cartella.</translation>
        </message>
        <message>
            <source>Give the folder as a full path, starting with /.</source>
            <translation>Indicare la cartella con un percorso completo, che inizi con /.</translation>
        </message>
        <message>
            <source>The installation was cancelled.</source>
            <translation>L'installazione è stata annullata.</translation>
        </message>
        <message>
            <source>The setup files end too early.</source>
            <translation>I file di installazione terminano troppo presto.</translation>
        </message>
        <message>
            <source>The setup files could not be read: %1</source>
            <translation>Impossibile leggere i file di installazione: %1</translation>
        </message>
        <message>
            <source>The setup files are damaged.</source>
            <translation>I file di installazione sono danneggiati.</translation>
        </message>
        <message>
            <source>Could not write %1: %2</source>
            <translation>Impossibile scrivere %1: %2</translation>
        </message>
        <message>
            <source>a folder could not be made</source>
            <translation>non è stato possibile creare una cartella</translation>
        </message>
        <message>
            <source>The setup file %1 is damaged.</source>
            <translation>Il file di installazione %1 è danneggiato.</translation>
        </message>
        <message>
            <source>the earlier file could not be moved aside</source>
            <translation>non è stato possibile mettere da parte il file precedente</translation>
        </message>
        <message>
            <source>the file could not be put in place</source>
            <translation>non è stato possibile mettere il file al suo posto</translation>
        </message>
        <message>
            <source>a folder is in the way</source>
            <translation>una cartella occupa il posto</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::RebootDialog</name>
        <message>
            <source>Reboot windows</source>
            <translation>Riavvia Windows</translation>
        </message>
        <message>
            <source>Several components could not be installed on your system because they were in use. For the installation to proceed, you will need to reboot your computer. If you decide not to reboot now, the software will probably not work until you do reboot.</source>
            <translation>Alcuni componenti non sono stati installati sul sistema perché erano in uso. Per proseguire l'installazione è necessario riavviare il computer. Se si decide di non riavviare ora, probabilmente il software non funzionerà finché non si riavvia.</translation>
        </message>
        <message>
            <source>Yes, I would like to reboot windows</source>
            <translation>Sì, desidero riavviare Windows</translation>
        </message>
        <message>
            <source>No, I would not like to reboot windows</source>
            <translation>No, non desidero riavviare Windows</translation>
        </message>
        <message>
            <source>Finish</source>
            <translation>Fine</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::SetupFlow</name>
        <message>
            <source>Setup</source>
            <translation>Installazione</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::TForm1</name>
        <message>
            <source>Setup</source>
            <translation>Installazione</translation>
        </message>
        <message>
            <source>superior audio performance for extreme gamers</source>
            <translation>prestazioni audio superiori per giocatori estremi</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::Uninstaller</name>
        <message>
            <source>Korvel Setup</source>
            <translation>Installazione di Korvel</translation>
        </message>
        <message>
            <source>Remove Korvel and everything its setup installed?</source>
            <translation>Rimuovere Korvel e tutto ciò che la sua installazione ha installato?</translation>
        </message>
        <message>
            <source>Korvel has been removed.</source>
            <translation>Korvel è stato rimosso.</translation>
        </message>
        <message>
            <source>These files were changed since the installation and were left in place:</source>
            <translation>Questi file sono stati modificati dopo l'installazione e sono stati lasciati al loro posto:</translation>
        </message>
        <message>
            <source>The record of the installation is missing or damaged.</source>
            <translation>La registrazione dell'installazione manca o è danneggiata.</translation>
        </message>
        <message>
            <source>The record of the installation belongs to another folder.</source>
            <translation>La registrazione dell'installazione appartiene a un'altra cartella.</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::WelcomeDialog</name>
        <message>
            <source>Welcome</source>
            <translation>Benvenuto</translation>
        </message>
        <message>
            <source>This program will install the software on your computer.</source>
            <translation>Questo programma installerà il software sul computer.</translation>
        </message>
        <message>
            <source>It is strongly recommended that you exit all Windows programs before running this setup. If you need to close any programs, click Cancel to quit the setup and then close the programs.</source>
            <translation>Si consiglia vivamente di chiudere tutti i programmi Windows prima di eseguire questa installazione. Se è necessario chiudere dei programmi, fare clic su Annulla per uscire dall'installazione e poi chiudere i programmi.</translation>
        </message>
        <message>
            <source>Click Next to continue with the installation.</source>
            <translation>Fare clic su Avanti per continuare l'installazione.</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::WizardPage</name>
        <message>
            <source>&lt; Previous</source>
            <translation>&lt; Indietro</translation>
        </message>
        <message>
            <source>Next &gt;</source>
            <translation>Avanti &gt;</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Annulla</translation>
        </message>
    </context>
</TS>
